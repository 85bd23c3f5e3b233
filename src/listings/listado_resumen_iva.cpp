#include "listings/listado_resumen_iva.h"

#include "listings/curso_listado.h"
#include "listings/informe_libro.h"

#include <algorithm>

// Named apart: the files of this folder are compiled together.
namespace listado_resumen_iva {

const QString kProcedimiento = QStringLiteral("ListadoResumenIVA()");
constexpr double kAlto = 4.5;

const char* const kBloques[5] = {"Primer      Trimestre", "Segundo      Trimestre",
                                 "Tercer     Trimestre", "Cuarto     Trimestre",
                                 "Total    Ejercicio"};

// The columns, in millimetres from the left margin: the charged side, then the deductible.
struct Columna {
    const char* campo;
    const char* titulo;
    double x;
    double ancho;
};
constexpr Columna kColumnas[] = {
    {"DevBase", "B. Imponible", 0, 27},
    {"DevTipo", "%", 28, 17},
    {"DevCuota", "Cuota IVA", 46, 25},
    {"Rg", "%Rg", 72, 14},
    {"DevRecargo", "Cuo. Recargo", 87, 22},
    {"DedBase", "B. Imponible", 114, 27},
    {"DedTipo", "%", 142, 17},
    {"DedCuota", "Cuota IVA", 160, 20},
};
constexpr double kXDeducible = 114;
constexpr double kAncho = 180;

QString TextoTipo(int k) {
    if (k == kFilaOtrosTipos) return QStringLiteral("Otros tipos");
    if (k == kFilaIntracomunitarias) return QStringLiteral("Intracom.");
    if (k == kFilaSujetoPasivo) return QStringLiteral("Inv. S. P.");
    if (k == kFilaModificaciones) return QStringLiteral("Modificac.");
    return TiposResumenIva()[k].tanto.texto().replace(u'.', u',');
}

QVariant Dinero(Importe importe) {
    return QVariant::fromValue(importe);
}

} // namespace listado_resumen_iva

QString TituloBloqueIva(int bloque) {
    return QString::fromUtf8(listado_resumen_iva::kBloques[std::clamp(bloque, 1, 5) - 1]);
}

const QStringList& CamposResumenIva() {
    static const QStringList campos = [] {
        QStringList c{QStringLiteral("Bloque")};
        for (const listado_resumen_iva::Columna& k : listado_resumen_iva::kColumnas)
            c << QString::fromLatin1(k.campo);
        return c;
    }();
    return campos;
}

QList<QVariantList> ValoresResumenIva(const ResumenIva& resumen) {
    using namespace listado_resumen_iva;
    QList<QVariantList> valores;
    for (int b = 1; b <= 5; ++b) {
        const BloqueResumenIva& bloque = b <= 4 ? resumen.trimestres[b - 1] : resumen.anual;
        for (int k = 0; k < kFilasResumenIva; ++k) {
            const QString tipo = TextoTipo(k);
            QVariant rg;
            QVariant recargo;
            if (k < 3) {
                rg = QString::fromLatin1(TiposResumenIva()[k].recargo);
                recargo = Dinero(bloque.recargo[k]);
            } else if (k == kFilaOtrosTipos) {
                recargo = Dinero(bloque.recargo[3]);
            } else if (k == kFilaModificaciones) {
                recargo = Dinero(bloque.recargo[4]);
            }
            valores << QVariantList{b,
                                    Dinero(bloque.devengado[k].base),
                                    tipo,
                                    Dinero(bloque.devengado[k].cuota),
                                    rg,
                                    recargo,
                                    Dinero(bloque.deducible[k].base),
                                    tipo,
                                    Dinero(bloque.deducible[k].cuota)};
        }
    }
    return valores;
}

Informes::Informe InformeResumenIva(const CabeceraResumen& cabecera) {
    using namespace listado_resumen_iva;
    Informes::Informe informe = InformeResumenActividad(cabecera, true, nullptr);
    Informes::Grupo& bloque = informe.agruparPor(QStringLiteral("Bloque"));
    bloque.mantenerJunto();
    Informes::Banda& titulos = bloque.cabecera().alto(20);
    titulos
        .calculado(
            [](const Informes::Fila& f) {
                return TituloBloqueIva(f.valor(QStringLiteral("Bloque")).toInt());
            },
            0, kAncho)
        .en(2, 5)
        .puntos(10)
        .negrita();
    titulos.texto(QStringLiteral("I V A     DEVENGADO"), 0, kXDeducible - 5)
        .en(8, 5)
        .negrita()
        .centro();
    titulos.texto(QStringLiteral("I V A    DEDUCIBLE"), kXDeducible, kAncho - kXDeducible)
        .en(8, 5)
        .negrita()
        .centro();
    Informes::Banda& detalle = informe.detalle().alto(kAlto);
    for (const Columna& c : kColumnas) {
        const QString campo = QString::fromLatin1(c.campo);
        Informes::Elemento& titulo =
            titulos.texto(QString::fromUtf8(c.titulo), c.x, c.ancho).en(13, 5).negrita();
        Informes::Elemento& valor = detalle.campo(campo, c.x, c.ancho);
        if (campo.endsWith(u"Tipo") || campo == u"Rg") {
            titulo.centro();
            valor.centro();
        } else {
            titulo.derecha();
            valor.derecha();
        }
    }
    titulos.linea(0, kAncho).en(18.5);
    bloque.pie().alto(3);
    return informe;
}

void ListadoResumenIVA() {
    using namespace listado_resumen_iva;
    const std::optional<ResumenActividadLeido> leido = PedirResumenActividad(kProcedimiento);
    if (!leido) return;
    const ResumenIva resumen = CalcularResumenIva(leido->movimientos);
    const CabeceraLibro contribuyente = CabeceraContribuyente(leido->limites.codigo);
    const CabeceraResumen cabecera{QStringLiteral("Resumen de I.V.A."), contribuyente.nif,
                                   contribuyente.nombre, leido->actividad};
    MostrarResumenActividad(kProcedimiento, InformeResumenIva(cabecera), CamposResumenIva(),
                            ValoresResumenIva(resumen));
}
