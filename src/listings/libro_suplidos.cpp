#include "listings/libro_suplidos.h"

#include "core/bases_datos.h"
#include "core/principal.h"
#include "entries/movimientos.h"
#include "listings/curso_listado.h"
#include "listings/limites_sup_prov.h"

#include <QApplication>
#include <QLineEdit>
#include <algorithm>

namespace {

const QString kProcedimientoSuplidos = QStringLiteral("ListadoSuplidosFondos()");

} // namespace

std::optional<LimitesDesdeMovimientos> LimitesDeLaVentanaDeMovimientos() {
    const Principal* principal = Principal::Instancia();
    if (!principal || principal->Tag != u"Movimientos") return std::nullopt;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (const auto* v = dynamic_cast<const Movimientos*>(w); v && v->isVisible())
            return LimitesDesdeMovimientos{v->Cmp(0)->text(), v->Cmp(1)->text(), v->Cmp(2)->text()};
    return std::nullopt;
}

QString TituloLibroSuplidos(bool suplidos) {
    return suplidos ? QStringLiteral("Listado de Suplidos") : QStringLiteral("Provisión de Fondos");
}

std::vector<FilaLibro> FilasLibroSuplidos(const std::vector<MovimientoLibro>& movimientos,
                                          const ClientesLibro& clientes, bool suplidos) {
    struct Clave {
        qint64 dia;
        qint64 registro;
        QString numero;
        qint64 contador;
        const MovimientoLibro* m;
    };
    std::vector<Clave> claves;
    claves.reserve(movimientos.size());
    for (const MovimientoLibro& m : movimientos)
        claves.push_back({m.fecha.toJulianDay(), suplidos ? m.numeroRegistro : 0,
                          suplidos ? QString()
                                   : QString(QStringLiteral("000000000") + m.numeroFactura).right(9).toCaseFolded(),
                          m.contador, &m});
    std::sort(claves.begin(), claves.end(), [](const Clave& a, const Clave& b) {
        if (a.dia != b.dia) return a.dia < b.dia;
        if (a.registro != b.registro) return a.registro < b.registro;
        if (const int n = a.numero.compare(b.numero); n != 0) return n < 0;
        return a.contador < b.contador;
    });
    std::vector<FilaLibro> filas;
    filas.reserve(claves.size());
    for (const Clave& c : claves) {
        const MovimientoLibro& m = *c.m;
        FilaLibro f;
        f.movimiento = m.contador;
        f.trimestre = TrimestreLibro(m.fecha);
        if (m.numeroRegistro != 0) f.numero = QString::number(m.numeroRegistro);
        f.comentario = m.comentario;
        f.importeFactura = m.importeFactura;
        f.nif = m.nif;
        if (const std::optional<ClienteLibro> cliente = clientes.de(m)) {
            f.nombre = cliente->nombre;
            if (f.nif.isEmpty()) f.nif = cliente->nif;
        }
        f.concepto = QString(m.serieFactura + u' ' + m.numeroFactura).trimmed();
        f.fechaFactura = m.fechaImpresa();
        filas.push_back(std::move(f));
    }
    return filas;
}

const QStringList& ColumnasLibroSuplidos() {
    static const QStringList columnas{
        QStringLiteral("Numero"),        QStringLiteral("Comentario"),
        QStringLiteral("ImporteFactura"), QStringLiteral("NifClienteProveedor"),
        QStringLiteral("NombreClienteProveedor"), QStringLiteral("FechaFactura"),
        QStringLiteral("Concepto")};
    return columnas;
}

Informes::Informe InformeLibroSuplidos(const CabeceraLibro& cabecera) {
    using namespace Informes;
    double y = 0;
    Informe informe = InformeLibro(cabecera, &y);
    Banda& titulos = informe.cabeceraPagina();
    Banda& detalle = informe.detalle().alto(kAltoFilaLibro);
    struct Columna {
        const char* campo;
        const char* titulo;
        double x;
        double ancho;
        bool derecha;
    };
    const Columna columnas[] = {
        {"Numero", "Nº Anot.", 0, 18, false},
        {"Comentario", "Descripción ", 20, 70, false},
        {"ImporteFactura", "Importe", 92, 26, true},
        {"NifClienteProveedor", "N.I.F.", 124, 22, false},
        {"NombreClienteProveedor", "Nombre", 148, 70, false},
        {"FechaFactura", "Fecha Factura", 220, 20, false},
        {"Concepto", "Serie   Nº Factura", 242, 35, false},
    };
    for (const Columna& c : columnas) {
        Elemento& t = TituloColumna(titulos, QString::fromUtf8(c.titulo), c.x, c.ancho, y);
        Elemento& v = detalle.campo(QString::fromLatin1(c.campo), c.x, c.ancho);
        if (c.derecha) {
            t.derecha();
            v.derecha();
        }
    }
    informe.piePagina().texto(QStringLiteral("Suma y sigue"), 40, 50).en(0.5, 4).derecha().soloSiSigue();
    informe.piePagina().acumulado(QStringLiteral("ImporteFactura"), 92, 26).en(0.5, 4).soloSiSigue();
    Banda& total = informe.pieInforme().alto(kAltoFilaLibro + 3);
    total.linea(92, 26);
    total.texto(QStringLiteral("Total  . . . . . . ."), 40, 50).negrita().derecha().en(0.5, 4);
    total.total(QStringLiteral("ImporteFactura"), 92, 26).negrita().en(0.5, 4);
    return informe;
}

void ListadoSuplidosFondos(const QString& clase) {
    const bool suplidos = clase == u"S";
    const std::optional<LimitesDesdeMovimientos> previos = LimitesDeLaVentanaDeMovimientos();
    for (;;) {
        const QStringList respuesta = PedirLimitesSupProv(clase, previos ? &*previos : nullptr);
        if (respuesta.isEmpty()) return;
        const LimitesLibro limites = LimitesDeSupProv(respuesta);
        const auto filas = ConReintentoListado(kProcedimientoSuplidos, QStringLiteral("Movimientos"), [&] {
            return FilasLibroSuplidos(LeerMovimientosLibro(DbDatos, limites, {QString(), clase}),
                                      ClientesLibro::Leer(DbDatos, limites.codigo), suplidos);
        });
        if (!filas) return;
        if (filas->empty()) {
            AvisoSinRegistros();
            continue;
        }
        CabeceraLibro cabecera = CabeceraContribuyente(limites.codigo);
        cabecera.titulo = TituloLibroSuplidos(suplidos);
        cabecera.actividad = QString::number(limites.actividad) + QStringLiteral(" - ") + limites.descripcion;
        MostrarLibro(kProcedimientoSuplidos, limites.codigo, *filas, InformeLibroSuplidos(cabecera),
                     ColumnasLibroSuplidos());
        return;
    }
}
