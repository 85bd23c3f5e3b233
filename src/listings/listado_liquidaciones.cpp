#include "listings/listado_liquidaciones.h"

#include "core/globales.h"
#include "core/opciones.h"
#include "core/tratar_error.h"
#include "maintenance/brw_llamada.h"
#include "platform/report/fuente_filas.h"
#include "platform/report/maquetacion.h"
#include "platform/report/vista_previa.h"
#include "platform/text/formato.h"
#include "platform/ui/puntero.h"
#include "platform/ui/reloj.h"

using Informes::Banda;
using Informes::Informe;

// Named apart: the files of this folder are compiled together.
namespace hoja_resumen {

const QString kModulo = QStringLiteral("Rutinas Impreso");
const QString kProcedimiento = QStringLiteral("ListadoLiquidaciones()");

// Millimetres on an A4 page with 15 mm margins: 180 wide, 267 high.
constexpr double kAncho = 180;
constexpr double kAltoHoja = 255;
constexpr double kLinea = 6.5;
// The quarters' columns of the models' rows.
constexpr double kColumnaTrimestres = 48;
constexpr double kAnchoTrimestre = 33;
// The partners' detail: NIF, name and the four quarters.
constexpr double kColumnaNombreSocio = 24;
constexpr double kColumnaTrimestresSocio = 90;
constexpr double kAnchoTrimestreSocio = 22.5;
constexpr int kSociosDetalle = 5;

const char* const kTrimestres[] = {"Primer      Trimestre", "Segundo   Trimestre",
                                   "Tercer      Trimestre", "Cuarto      Trimestre"};

Informes::Elemento& Texto(Banda& hoja, const QString& texto, double x, double y, double ancho,
                          double alto = kLinea) {
    return hoja.texto(texto, x, ancho).en(y, alto);
}

// A quarter's value: a plain amount keeps its type (a spreadsheet gets a number); a state, a sum
// with a month missing or a partnership's plain number are texts.
Informes::Elemento& Trimestre(Banda& hoja, const ValorTrimestre& v, double x, double y,
                              double ancho) {
    if (v.estado == ValorTrimestre::Estado::Importe && !v.faltaMes && !v.suma)
        return hoja.valor(QVariant::fromValue(v.importe), x, ancho).en(y, kLinea).derecha();
    return Texto(hoja, v.texto(), x, y, ancho).derecha();
}

// The models' rows under their tax's heading.
double Modelos(Banda& hoja, const ResumenLiquidaciones& r, double y) {
    QString grupo;
    for (const FilaResumen& f : r.filas) {
        const QString suyo = QString::fromLatin1(f.modelo->grupo);
        if (suyo != grupo) {
            grupo = suyo;
            y += 3;
            Texto(hoja, grupo, 0, y + kLinea / 2, kColumnaTrimestres).puntos(11).negrita();
            // The headings take two lines, the quarter's name over "Trimestre".
            for (int q = 0; q < 4; ++q)
                Texto(hoja, QString::fromUtf8(kTrimestres[q]),
                      kColumnaTrimestres + q * kAnchoTrimestre + kAnchoTrimestre / 3, y,
                      kAnchoTrimestre * 2 / 3, 2 * kLinea)
                    .centro()
                    .negrita()
                    .ajustar();
            y += 2 * kLinea;
            hoja.linea(0, kAncho).en(y);
            y += 1;
        }
        const QString titulo = QString::fromLatin1(f.modelo->titulo);
        Texto(hoja, f.detalle ? QStringLiteral("** ") + titulo : titulo, 4, y,
              kColumnaTrimestres - 4);
        for (int q = 0; q < 4; ++q)
            Trimestre(hoja, f.valores[q], kColumnaTrimestres + q * kAnchoTrimestre, y,
                      kAnchoTrimestre);
        y += kLinea;
    }
    if (r.faltanMeses()) {
        Texto(hoja, kNotaMesFalta, 0, y + 1, kAncho, 5).puntos(7).cursiva();
        y += kLinea;
    }
    return y;
}

double Informativas(Banda& hoja, const ResumenLiquidaciones& r, double y) {
    constexpr double kRealizada = 70;
    constexpr double kPendiente = 105;
    constexpr double kMarca = 30;
    Texto(hoja, QStringLiteral("Otras    Declaraciones    Informativas"), 0, y, kAncho)
        .puntos(11)
        .negrita();
    y += kLinea + 1;
    Texto(hoja, QStringLiteral("Estado de la Declaración :"), 4, y, kRealizada - 4);
    Texto(hoja, QStringLiteral("REALIZADA"), kRealizada, y, kMarca).centro().negrita();
    Texto(hoja, QStringLiteral("PENDIENTE"), kPendiente, y, kMarca).centro().negrita();
    y += kLinea;
    hoja.linea(0, kPendiente + kMarca).en(y);
    y += 1;
    for (const InformativaResumen& i : r.informativas) {
        Texto(hoja, QStringLiteral("Modelo ") + i.modelo, 4, y, kRealizada - 4);
        Texto(hoja, QStringLiteral("X"), i.realizada ? kRealizada : kPendiente, y, kMarca).centro();
        y += kLinea;
    }
    return y;
}

// The partners of the last model that has them, the first five.
void Socios(Banda& hoja, const FilaResumen& f, double y) {
    hoja.linea(0, kAncho).en(y); // LbSeparador
    y += 3;
    Texto(hoja,
          QStringLiteral("Detalle Modelo ") + QString::fromLatin1(f.modelo->modelo) +
              QStringLiteral(" **"),
          0, y, kAncho)
        .puntos(11)
        .negrita();
    y += kLinea + 1;
    Texto(hoja, QStringLiteral("CIF / DNI"), 0, y, kColumnaNombreSocio).negrita();
    Texto(hoja, QStringLiteral("Apellidos y Nombre / Razón Social"), kColumnaNombreSocio, y,
          kColumnaTrimestresSocio - kColumnaNombreSocio)
        .negrita();
    for (int q = 0; q < 4; ++q)
        Texto(hoja, QStringLiteral("Trimestre %1").arg(q + 1),
              kColumnaTrimestresSocio + q * kAnchoTrimestreSocio, y, kAnchoTrimestreSocio)
            .derecha()
            .negrita();
    y += kLinea;
    hoja.linea(0, kAncho).en(y);
    y += 1;
    const qsizetype mostrados = std::min<qsizetype>(f.socios.size(), kSociosDetalle);
    for (qsizetype i = 0; i < mostrados; ++i) {
        const SocioResumen& s = f.socios[i];
        Texto(hoja, s.nif, 0, y, kColumnaNombreSocio);
        Texto(hoja, s.nombre, kColumnaNombreSocio, y,
              kColumnaTrimestresSocio - kColumnaNombreSocio);
        for (int q = 0; q < 4; ++q)
            Trimestre(hoja, s.valores[q], kColumnaTrimestresSocio + q * kAnchoTrimestreSocio, y,
                      kAnchoTrimestreSocio);
        y += kLinea;
    }
}

Informe Pagina(const ResumenLiquidaciones& r) {
    const QString titulo = QStringLiteral("Resumen de Liquidaciones");
    Informe informe(titulo);
    // One page: everything is placed from its top.
    Banda& hoja = informe.cabeceraInforme().alto(kAltoHoja);
    Texto(hoja, titulo, 0, 0, 120, 9).puntos(15).negrita();                     // LbTitulo
    Texto(hoja, QStringLiteral("Ejercicio %1").arg(kAnyoFiscal), 120, 1, 60, 8) // LbEjer
        .derecha()
        .puntos(11);
    double y = 12;
    Texto(hoja, QStringLiteral("Código"), 0, y, 14).negrita();
    Texto(hoja, r.codigo, 14, y, 26);          // LbCodigo
    Texto(hoja, r.nif, 40, y, 26);             // LbNif
    Texto(hoja, r.nombre, 66, y, kAncho - 66); // LbNom
    y += kLinea + 1;
    hoja.linea(0, kAncho).en(y);
    y = Modelos(hoja, r, y + 2);
    y = Informativas(hoja, r, y + 8);
    if (const FilaResumen* detalle = r.filaDetalle()) Socios(hoja, *detalle, y + 8);

    Banda& pie = informe.piePagina().alto(8);
    pie.linea(0, kAncho).en(1);
    Texto(pie, TextoFecha(Hoy()), 0, 2, 60, 5);
    pie.pagina(120, 60).en(2, 5).derecha();
    return informe;
}

void Listado() {
    PeticionBrw peticion;
    peticion.nombre = QStringLiteral("EntradaDatos");
    const QString codigo = LlamarBrw(peticion).clave();
    if (codigo.isEmpty()) return;
    std::optional<Informes::Maquetacion> maquetacion;
    {
        PunteroEspera espera;
        // A locked database is the reporter's: the reading runs again or the summary ends.
        const auto leido = ConReintento(kModulo, kProcedimiento, QString(),
                                        [&] { return LeerResumenLiquidaciones(codigo); });
        if (!leido || !*leido) return;
        maquetacion = ConReintento(kModulo, kProcedimiento, QString(), [&] {
            Informes::FilasLista ninguna({}, {});
            return Informes::Maquetar(Pagina(**leido), ninguna);
        });
    }
    PunteroPorDefecto();
    if (maquetacion) Informes::VerInforme(*maquetacion);
}

} // namespace hoja_resumen

Informe InformeResumenLiquidaciones(const ResumenLiquidaciones& resumen) {
    return hoja_resumen::Pagina(resumen);
}

void ListadoLiquidaciones() {
    hoja_resumen::Listado();
}

void RegistrarResumenLiquidaciones() {
    Opciones::Registrar(QStringLiteral("ListadoLiquidaciones"),
                        [](const Apertura&) { ListadoLiquidaciones(); });
}
