// The official-form engine on synthetic forms: a full recalculation from the first box to the
// end, and the load and the save through the database, for a form of 8 pages and 1,200 boxes and
// one of the largest size the engine allows (61 pages of 200 boxes). The definitions mix formulas,
// percentages, condition marks, taxpayer data and special functions, each reading boxes before
// it and of the page before. The goal: a full recalculation of the 1,200-box form under a
// millisecond, so that the window can recalculate after every keystroke.

#include "forms/engine/impreso_almacenado.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/recalculo.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/db/sql/traductor_sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

struct Caja {
    int hoja;
    int slot;
    int numero;
    QChar tipo;
    QString calculo;
};

QString Ref(int hoja, int numero) {
    return QStringLiteral("%1%2").arg(hoja, 2, 10, QChar(u'0')).arg(numero, 3, 10, QChar(u'0'));
}

// Box numbers follow the slots, in groups of ten: a typed amount and nine boxes defined over the
// boxes just before them and over the previous page. A form holds at most 1,601 definitions, so
// in a larger form only the first groups of each page are defined and the rest are typed.
std::vector<Caja> Disenyo(int hojas, int porHoja) {
    const int gruposDefinidos = kMaxCalculos / (hojas * 9);
    std::vector<Caja> cajas;
    for (int h = 1; h <= hojas; ++h) {
        for (int s = 0; s < porHoja; ++s) {
            const int base = s - s % 10; // the typed amount of this group
            const QString a = Ref(h, base);
            const QString b = Ref(h, std::max(base, s - 1));
            const QString c = Ref(h, std::max(base, s - 2));
            const QString anterior = Ref(std::max(1, h - 1), s);
            Caja caja{h, s, s, u'N', QString()};
            switch (s / 10 < gruposDefinidos ? s % 10 : 0) {
            case 0:
                break;
            case 1:
                caja.calculo = u"F=+" + a + u'+' + anterior + u'-' + c;
                break;
            case 2:
                caja.calculo = u"D=%" + a + u"N0,21";
                break;
            case 3:
                caja.tipo = u'A';
                caja.calculo = u"D=X" + a + u"P|" + b + u'D';
                break;
            case 4:
                caja.calculo = u"E=006-" + a + u',' + b + u',' + c;
                break;
            case 5:
                caja.calculo = u"F=N+" + a + u'-' + b + u'%' + c;
                break;
            case 6:
                caja.calculo = u"D=%" + a + u"NC" + c;
                break;
            case 7:
                caja.calculo = u"E=001-" + c + u',' + a;
                break;
            case 8:
                caja.tipo = u'A';
                caja.calculo = QStringLiteral("C=Poblacion");
                break;
            case 9:
                caja.calculo = u"E=008-" + a + u',' + anterior;
                break;
            }
            cajas.push_back(caja);
        }
    }
    return cajas;
}

const RegistroMapa& Contribuyente() {
    static const RegistroMapa r{{u"Nombre"_qs, u"ANA"_qs},     {u"Apellido1"_qs, u"PEÑA"_qs},
                                {u"Apellido2"_qs, u"RUIZ"_qs}, {u"Poblacion"_qs, u"MADRID"_qs},
                                {u"IvaMensual"_qs, u"No"_qs},  {u"IvaTrimestre4"_qs, u"C"_qs}};
    return r;
}

void Contexto(ImpresoCargado& impreso) {
    impreso.contexto.modelo = u"990"_qs;
    impreso.contexto.periodo = u"1"_qs;
    impreso.contexto.codigo = u"00012"_qs;
    impreso.contexto.tag = u"T990"_qs;
    impreso.contexto.contribuyente = &Contribuyente();
}

void Montar(ImpresoCargado& impreso, const std::vector<Caja>& cajas) {
    Contexto(impreso);
    impreso.Reiniciar();
    for (const Caja& c : cajas) {
        CampoImpreso datos;
        datos.TipoCampo = c.tipo;
        datos.NumCar = 30;
        datos.Accesible = true;
        CampoImpreso& campo = impreso.PonerCampo(c.hoja, c.slot, c.numero, datos, c.calculo);
        if (c.calculo.isEmpty()) campo.ValorNume = 1000.0 + c.hoja * 37.25 + c.slot * 3.5;
    }
    impreso.TerminarCarga();
}

void Recalcular(benchmark::State& estado, int hojas, int porHoja) {
    ImpresoCargado impreso;
    Montar(impreso, Disenyo(hojas, porHoja));
    for (auto _ : estado) {
        if (!RecalcularModelo(impreso, 1, 0)) estado.SkipWithError("la recalculación se detuvo");
        benchmark::DoNotOptimize(impreso.Hojas(1, 0).ValorNume);
    }
    estado.counters["campos"] = hojas * porHoja;
    estado.counters["definidos"] = impreso.numeroCalculos();
}

// The tables of the forms and the stored forms, from the schema files next to the sources.
BaseDatos CrearBase(EspacioTrabajo& espacio, const QString& ruta, const QString& esquema,
                    const QStringList& tablas) {
    const QString carpeta =
        QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../data/schema/");
    QFile fichero(carpeta + esquema);
    if (!fichero.open(QIODevice::ReadOnly)) throw std::runtime_error("no se encuentra el esquema");
    BaseDatos bd = espacio.createDatabase(ruta);
    const QRegularExpression tabla(QStringLiteral(R"(\[([^\]]+)\]\s*\()"));
    for (const QString& s : SqlJet::DividirSentencias(QString::fromUtf8(fichero.readAll()))) {
        const QRegularExpressionMatch m = tabla.match(s);
        if (m.hasMatch() && tablas.contains(m.captured(1))) bd.execute(s);
    }
    return bd;
}

// A temporary forms database with the form's layout and a data database with the form stored
// once.
struct BasesImpreso {
    QTemporaryDir dir;
    EspacioTrabajo espacio;
    BaseDatos legal;
    BaseDatos datos;
    std::unique_ptr<ImpresoAlmacenado> almacen;

    BasesImpreso(int hojas, int porHoja) {
        legal = CrearBase(espacio, dir.filePath(u"_LEGAL16.MDB"_qs), u"LEGAL16.sql"_qs,
                          {u"Posiciones"_qs, u"Ayudas"_qs});
        datos = CrearBase(espacio, dir.filePath(u"RUK16.MDB"_qs), u"RUK16.sql"_qs,
                          {u"Liquidaciones"_qs});
        espacio.beginTrans();
        Recordset pos = legal.openRecordset(u"Posiciones"_qs);
        Recordset ayudas = legal.openRecordset(u"Ayudas"_qs);
        for (const Caja& c : Disenyo(hojas, porHoja)) {
            pos.addNew();
            pos.setValue(u"Modelo"_qs, u"990E"_qs);
            pos.setValue(u"Tipo"_qs, u"1"_qs);
            pos.setValue(u"Hoja"_qs, c.hoja);
            pos.setValue(u"TabCampo"_qs, c.slot);
            pos.setValue(u"IndexCampo"_qs, c.numero);
            pos.setValue(u"TipoCampo"_qs, QString(c.tipo));
            pos.setValue(u"NumCar"_qs, 30);
            pos.setValue(u"Accesible"_qs, true);
            pos.setValue(u"PCurrX"_qs, 100 + c.slot % 10 * 1000);
            pos.setValue(u"PCurrY"_qs, 300 + c.slot / 10 * 400);
            pos.setValue(u"PAncho"_qs, 900);
            pos.setValue(u"PAlto"_qs, 240);
            if (!c.calculo.isEmpty()) pos.setValue(u"Calculo"_qs, c.calculo);
            pos.update();
            if (c.slot % 10 == 0) {
                ayudas.addNew();
                ayudas.setValue(0, QString(u"990"_qs + Ref(c.hoja, c.numero)));
                ayudas.setValue(1, u"Importe de la casilla"_qs);
                ayudas.update();
            }
        }
        espacio.commitTrans();
        almacen = std::make_unique<ImpresoAlmacenado>(espacio, datos, legal);
        if (!almacen->AbrirFicheros()) throw std::runtime_error("no se abren las tablas");
        ImpresoCargado impreso;
        Contexto(impreso);
        if (!almacen->CargarImpreso(impreso) || !RecalcularModelo(impreso, 1, 0) ||
            !almacen->OpAceptar(impreso))
            throw std::runtime_error("no se guarda el impreso");
    }
};

void Cargar(benchmark::State& estado, int hojas, int porHoja) {
    BasesImpreso bases(hojas, porHoja);
    ImpresoCargado impreso;
    Contexto(impreso);
    for (auto _ : estado) {
        if (!bases.almacen->CargarImpreso(impreso)) estado.SkipWithError("no se carga el impreso");
    }
    estado.counters["campos"] = hojas * porHoja;
}

void Guardar(benchmark::State& estado, int hojas, int porHoja) {
    BasesImpreso bases(hojas, porHoja);
    ImpresoCargado impreso;
    Contexto(impreso);
    if (!bases.almacen->CargarImpreso(impreso)) estado.SkipWithError("no se carga el impreso");
    for (auto _ : estado) {
        if (!bases.almacen->OpAceptar(impreso)) estado.SkipWithError("no se guarda el impreso");
    }
    estado.counters["campos"] = hojas * porHoja;
}

} // namespace

BENCHMARK_CAPTURE(Recalcular, 8x150, 8, 150)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Recalcular, 61x200, 61, 200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Cargar, 8x150, 8, 150)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Cargar, 61x200, 61, 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Guardar, 8x150, 8, 150)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Guardar, 61x200, 61, 200)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
