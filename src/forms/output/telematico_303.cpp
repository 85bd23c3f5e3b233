#include "forms/output/telematico_303.h"

#include "core/tratar_error.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/valores_impreso.h"
#include "forms/output/fichero_telematico.h"
#include "platform/text/formato.h"
#include "platform/text/listas_diseno.h"

namespace {

struct Pagina303 {
    int longitud;
    const char* cabecera;
    const char* cierre;
    bool siempre;
};

// Form page to page record: page 3 is a second page 02, marked complementary.
constexpr Pagina303 kPaginas303[4] = {
    {1400, "<T30301>", "</T30301>", true},
    {1700, "<T30302>", "</T30302>", false},
    {1700, "<T30302>C", "</T30302>", false},
    {1100, "<T30303>", "</T30303>", true},
};

// A row of the general regime on page 1: its base, rate and quota boxes, as the form numbers
// them and as it prints them, and the rates the row takes in ten-thousandths: 2016's first, then
// those of earlier years, which a correction of an earlier operation still declares (Ley 37/1992
// arts. 90, 91 and 161 as they stood before September 2012 and before July 2010).
struct FilaTipo303 {
    int base, tipo, cuota;
    const char16_t* impresas[3];
    int64_t tantos[3];
};

constexpr FilaTipo303 kFilasTipo303[] = {
    {7, 8, 9, {u"01", u"02", u"03"}, {40000}},
    {4, 5, 6, {u"04", u"05", u"06"}, {100000, 80000, 70000}},
    {1, 2, 3, {u"07", u"08", u"09"}, {210000, 180000, 160000}},
    {16, 17, 18, {u"16", u"17", u"18"}, {5000}},
    {13, 14, 15, {u"19", u"20", u"21"}, {14000, 10000}},
    {10, 11, 12, {u"22", u"23", u"24"}, {52000, 40000}},
};

QString TantoPorCiento303(const Importe& tanto) {
    return FormatearImporte(tanto, u"#,##0.00") + QStringLiteral(" %");
}

} // namespace

QStringList ComprobarTipos303(const ImpresoCargado& impreso) {
    QStringList errores;
    for (const FilaTipo303& f : kFilasTipo303) {
        // Each as the file writes it: the amounts to the cent.
        const Importe base = Exacto(impreso.campo(1, f.base).ValorNume).alCentimo();
        const Importe cuota = Exacto(impreso.campo(1, f.cuota).ValorNume).alCentimo();
        if (base.esCero() && cuota.esCero()) continue;
        // A negative base or quota is named already, as a box the design takes without sign.
        if (base < Importe() || cuota < Importe()) continue;
        const CantidadExacta tipo = Exacto(impreso.campo(1, f.tipo).ValorNume);
        QStringList admitidos;
        bool admitido = false;
        for (const int64_t t : f.tantos) {
            if (t == 0) break;
            admitidos << TantoPorCiento303(Importe::desdeDiezmilesimas(t));
            if (tipo == CantidadExacta(Importe::desdeDiezmilesimas(t))) admitido = true;
        }
        if (!admitido) {
            errores << QStringLiteral("La casilla [%1] de la hoja 1 tiene el tipo %2, que no es el de su fila "
                                      "en 2016 ni en años anteriores: %3.")
                           .arg(QString::fromUtf16(f.impresas[1]),
                                FormatearNumero(impreso.campo(1, f.tipo).ValorNume, u"#,##0.00") +
                                    QStringLiteral(" %"),
                                Alternativas(admitidos));
            continue;
        }
        const Importe debida = (CantidadExacta(base) * tipo / CantidadExacta(100)).alCentimo();
        if (cuota == debida) continue;
        errores << QStringLiteral("La casilla [%1] de la hoja 1 tiene %2, pero la base [%3] de %4 al %5 da una "
                                  "cuota de %6.")
                       .arg(QString::fromUtf16(f.impresas[2]), FormatearImporte(cuota, u"#,##0.00"),
                            QString::fromUtf16(f.impresas[0]), FormatearImporte(base, u"#,##0.00"),
                            TantoPorCiento303(tipo.aImporte()), FormatearImporte(debida, u"#,##0.00"));
    }
    // [65] is a share of the quota: its field in the design would take up to 999,99.
    const double atribuible = impreso.campo(4, 10).ValorNume;
    if (atribuible > 100)
        errores << QStringLiteral("La casilla [65] de la hoja 4 tiene %1 %, pero el porcentaje atribuible a la "
                                  "Administración del Estado no pasa de 100,00 %.")
                       .arg(FormatearNumero(atribuible, u"#,##0.00"));
    return errores;
}

ClaseResultado303 ClasificarResultado303(double resultado, double aCompensar, double aDevolver,
                                         bool conCuenta, bool cuentaCorriente, bool domicilia,
                                         int opcion) {
    // The amounts as the file writes them: a result that rounds to zero is a zero return.
    resultado = ImporteDelFichero(resultado);
    aCompensar = ImporteDelFichero(aCompensar);
    aDevolver = ImporteDelFichero(aDevolver);
    ClaseResultado303 c;
    c.tipo = QStringLiteral("I");
    if (resultado > 0 && cuentaCorriente) c.tipo = QStringLiteral("G");
    if (resultado == 0) c.tipo = QStringLiteral("N");
    if (aDevolver > 0) c.tipo = cuentaCorriente ? QStringLiteral("V") : QStringLiteral("D");
    if (aCompensar > 0 && c.tipo == u"I") c.tipo = QStringLiteral("C");
    if (resultado > 0) {
        c.tipoDeclaracion = conCuenta ? 2 : 1;
        // A direct debit only pays: on a zero or refund return the ticked box does nothing.
        if (domicilia && opcion == 4) {
            c.tipoDeclaracion = 3;
            c.tipo = QStringLiteral("U");
        }
    }
    return c;
}

Texto303 Construir303(const PeticionTelematica& peticion, EntornoTelematico& entorno,
                      const DisenoTelematico& diseno) {
    ImpresoCargado& impreso = *entorno.impreso;
    Texto303 t;
    const ClaseResultado303 clase = ClasificarResultado303(
        impreso.campo(4, 34).ValorNume, impreso.campo(4, 33).ValorNume,
        impreso.campo(4, 36).ValorNume, !impreso.campo(4, 41).ValorAlfa.trimmed().isEmpty(),
        EscritorTelematico::CuentaCorrienteTributaria(entorno), peticion.domiciliaPago,
        peticion.opcion);
    t.tipoResultado = clase.tipo;
    t.tipoDeclaracion = clase.tipoDeclaracion;

    EstadoRegistro estado = EscritorTelematico::Estado(peticion, entorno, QStringLiteral("303"));
    estado.tipoDeclaracion = clase.tipoDeclaracion;

    QStringList registros;
    for (int p = 1; p <= 4; ++p) {
        const Pagina303& pagina = kPaginas303[p - 1];
        QString registro(pagina.longitud, u' ');
        bool conDatos = false;
        RellenarRegistroHoja(diseno, p, registro, conDatos, estado);
        if (!pagina.siempre && !conDatos) continue;
        QString cabecera = QString::fromLatin1(pagina.cabecera);
        if (p == 1) cabecera += clase.tipo;
        const QString cierre = QString::fromLatin1(pagina.cierre);
        registro.replace(0, cabecera.size(), cabecera);
        registro.replace(registro.size() - cierre.size(), cierre.size(), cierre);
        registros.append(registro);
    }
    t.texto = EnmarcarAutoliquidacion(QStringLiteral("303"), PeriodoTelematico(peticion.periodo),
                                      registros);
    ComprobarSoloComplementaria(estado);
    estado.errores += ComprobarTipos303(impreso);
    // The rules between fields of the agency's design (the earlier return's number with the
    // complementary mark, and only with it), over the pages as written: page 03 is form page 4.
    QStringList lugares;
    for (const QString& r : registros)
        lugares << (r.startsWith(QStringLiteral("<T30303>")) ? QStringLiteral("hoja 4") : QString());
    estado.errores += ComprobarListasDiseno(QStringLiteral("303"), ConLugares(registros, lugares));
    t.errores = estado.errores;
    return t;
}

ResultadoTelematico PDFImprime303(const PeticionTelematica& peticion, EntornoTelematico& entorno) {
    const QString ruta = RutaDisenoTelematico(entorno.carpetaDisenos, QStringLiteral("303"));
    if (ruta.isEmpty()) {
        EscritorTelematico::AvisarSinDiseno();
        return {};
    }
    const auto diseno = ConReintento(QStringLiteral("Rutinas Impreso 303"), QStringLiteral("PDFImprime"),
                                     ruta, [&] { return CargarDisenoTelematico(ruta, 4); });
    if (!diseno) return {};
    const auto texto = ConReintento(QStringLiteral("Rutinas Impreso 303"), QStringLiteral("PDFImprime"),
                                    QString(), [&] { return Construir303(peticion, entorno, *diseno); });
    if (!texto) return {};
    ResultadoTelematico r = EscritorTelematico::Terminar(
        peticion, entorno, QStringLiteral("303"), texto->texto, texto->errores,
        QStringLiteral("303"), peticion.periodo, entorno.impreso->campo(4, 34).ValorNume);
    r.tipoResultado = texto->tipoResultado;
    r.tipoDeclaracion = texto->tipoDeclaracion;
    return r;
}
