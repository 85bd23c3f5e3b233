#include "listings/informe_libro.h"

#include "core/bases_datos.h"
#include "core/contribuyente_actual.h"
#include "core/globales.h"
#include "platform/text/formato.h"
#include "platform/ui/reloj.h"

namespace {

constexpr double kAltoCabecera = 28;
constexpr double kYTitulos = 18;
constexpr double kAltoPie = 9;

} // namespace

Informes::Informe InformeLibro(const CabeceraLibro& c, double* yTitulos) {
    using namespace Informes;
    Informe informe(c.titulo);
    informe.apaisado().margenes(10, 10, 10, 10).fuente(QStringLiteral("DejaVu Sans"), 7);
    Banda& cabecera = informe.cabeceraPagina().alto(kAltoCabecera);
    cabecera.texto(c.titulo, 0, 180).en(0, 6).puntos(12).negrita();
    cabecera.texto(QStringLiteral("Ejercicio ") + QString::number(kAnyoFiscal), 200, kAnchoLibro - 200)
        .en(0, 6)
        .puntos(10)
        .negrita()
        .derecha();
    cabecera.texto(QStringLiteral("N.I.F. ") + c.nif, 0, 50).en(7, 5).puntos(8);
    cabecera.texto(c.nombre, 50, 180).en(7, 5).puntos(8).negrita();
    cabecera.texto(QStringLiteral("Actividad"), 0, 18).en(12, 5).puntos(8);
    cabecera.texto(c.actividad, 18, 220).en(12, 5).puntos(8);
    cabecera.linea(0, kAnchoLibro).en(kAltoCabecera - 0.8);

    Banda& pie = informe.piePagina().alto(kAltoPie);
    pie.linea(0, kAnchoLibro);
    pie.texto(TextoFecha(Hoy()), 0, 40).en(4, 5);
    pie.pagina(200, kAnchoLibro - 200).en(4, 5).derecha();
    if (yTitulos) *yTitulos = kYTitulos;
    return informe;
}

CabeceraLibro CabeceraContribuyente(const QString& codigo) {
    CabeceraLibro c;
    if (!SituarContribuyente(codigo)) return c;
    c.nif = RsContribuyentes.value(QStringLiteral("Nif")).toString().trimmed();
    c.nombre = NombreCompleto(RsContribuyentes);
    return c;
}

Informes::Elemento& TituloColumna(Informes::Banda& banda, const QString& texto, double x,
                                  double ancho, double y) {
    return banda.texto(texto, x, ancho).en(y, 2 * kAltoFilaLibro - 0.4).ajustar().negrita();
}
