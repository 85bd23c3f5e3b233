#pragma once

#include "platform/report/fila.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// The description of a banded report: what each band prints and where, in millimetres from the
// left margin and from the top of the band. A listing describes its report once and feeds it rows
// (fuente_filas.h); the engine lays the bands out on pages (maquetacion.h) and paints them to the
// preview, the printer or a PDF file. Nothing else paints a listing.
//
//   Informes::Informe informe(QStringLiteral("Listado de clientes"));
//   informe.cabeceraPagina().texto(QStringLiteral("Clientes"), 0, 180).puntos(14).negrita();
//   auto& grupo = informe.agruparPor(QStringLiteral("Provincia"));
//   grupo.cabecera().campo(QStringLiteral("Provincia"), 0, 80).negrita();
//   informe.detalle().campo(QStringLiteral("Nombre"), 5, 100);
//   informe.detalle().campo(QStringLiteral("Saldo"), 150, 30);          // money: "#,##0.00"
//   grupo.pie().total(QStringLiteral("Saldo"), 150, 30).negrita();      // the group's sum
//   informe.piePagina().total(QStringLiteral("Saldo"), 150, 30);        // the page's sum
//   informe.piePagina().pagina(0, 180).centro();                        // "Página 2 de 7"
namespace Informes {

enum class Alineacion { Izquierda, Centro, Derecha };

// Where a band stands in the report; groups are numbered from the outermost, 0.
enum class TipoBanda {
    CabeceraInforme,
    CabeceraPagina,
    CabeceraGrupo,
    Detalle,
    PieGrupo,
    PiePagina,
    PieInforme
};

struct Estilo {
    QString familia;   // empty: the report's
    double puntos = 0; // 0: the report's
    bool negrita = false;
    bool cursiva = false;
};

// One thing a band prints: a text, a field of the row, a value computed from the row, a value
// given with the description, a total, a running total, a count of rows, the page number, a
// horizontal line, or a rectangle's outline.
class Elemento {
public:
    enum class Tipo {
        Texto, Campo, Calculado, Valor, Total, Acumulado, Cuenta, Pagina, Linea, Marco
    };

    Elemento(Tipo tipo, double x, double ancho) : tipo_(tipo), x_(x), ancho_(ancho) {}

    // Number and date format codes of the Spanish formatter ("#,##0.00", "dd-mm-yyyy").
    Elemento& formato(const QString& formato) {
        formato_ = formato;
        return *this;
    }
    Elemento& izquierda() { return alinear(Alineacion::Izquierda); }
    Elemento& centro() { return alinear(Alineacion::Centro); }
    Elemento& derecha() { return alinear(Alineacion::Derecha); }
    Elemento& negrita(bool si = true) {
        estilo_.negrita = si;
        return *this;
    }
    Elemento& cursiva(bool si = true) {
        estilo_.cursiva = si;
        return *this;
    }
    Elemento& puntos(double puntos) {
        estilo_.puntos = puntos;
        return *this;
    }
    Elemento& familia(const QString& familia) {
        estilo_.familia = familia;
        return *this;
    }
    // From y millimetres below the top of the band, alto high (0: to the band's bottom).
    Elemento& en(double y, double alto = 0) {
        y_ = y;
        alto_ = alto;
        return *this;
    }
    // A long text wraps onto more lines inside its box, from the top, instead of being cut short;
    // the box does not grow, so give the band the height of the lines it may take.
    Elemento& ajustar(bool si = true) {
        ajustar_ = si;
        return *this;
    }
    // Printed only on a page that another page follows: the sum carried forward ("Suma y
    // sigue"), which after the last page's totals would only repeat them. A spreadsheet has no
    // pages, so it never takes it.
    Elemento& soloSiSigue(bool si = true) {
        soloSiSigue_ = si;
        return *this;
    }

    Tipo tipo() const { return tipo_; }
    double x() const { return x_; }
    double y() const { return y_; }
    double ancho() const { return ancho_; }
    double alto() const { return alto_; }
    const QString& formatoDado() const { return formato_; }
    // Unset: numbers to the right, the rest to the left.
    std::optional<Alineacion> alineacion() const { return alineacion_; }
    const Estilo& estilo() const { return estilo_; }
    // The literal text, the field, or the page template.
    const QString& texto() const { return texto_; }
    const std::function<QVariant(const Fila&)>& funcion() const { return funcion_; }
    const QVariant& valorDado() const { return valor_; }
    bool ajustado() const { return ajustar_; }
    bool soloSiSigue() const { return soloSiSigue_; }

private:
    friend class Banda;
    Elemento& alinear(Alineacion a) {
        alineacion_ = a;
        return *this;
    }

    Tipo tipo_;
    double x_;
    double y_ = 0;
    double ancho_;
    double alto_ = 0;
    QString texto_;
    QString formato_;
    std::function<QVariant(const Fila&)> funcion_;
    QVariant valor_;
    std::optional<Alineacion> alineacion_;
    Estilo estilo_;
    bool ajustar_ = false;
    bool soloSiSigue_ = false;
};

// A band: a strip of the page as wide as the space between the margins. A band prints when it has
// something to print or was given a height.
class Banda {
public:
    static constexpr double kAltoPorDefecto = 5.0;

    Banda& alto(double mm) {
        alto_ = mm;
        altoDado_ = true;
        return *this;
    }
    double alto() const { return alto_; }
    bool presente() const { return altoDado_ || !elementos_.empty(); }
    // The band prints only for the rows that meet the condition (the row it shows: a group
    // header's first, a footer's last); a row whose detail does not print still counts in totals.
    // Page headers and footers always print.
    Banda& soloSi(std::function<bool(const Fila&)> condicion) {
        condicion_ = std::move(condicion);
        return *this;
    }
    bool imprime(const Fila& fila) const { return !condicion_ || condicion_(fila); }

    Elemento& texto(const QString& texto, double x, double ancho);
    // The row's value of a field. Money, dates and numbers go through the Spanish formatter: an
    // amount without a format code shows "#,##0.00", a date "dd-mm-yyyy".
    Elemento& campo(const QString& campo, double x, double ancho);
    // A value computed from the row, formatted as a field.
    Elemento& calculado(std::function<QVariant(const Fila&)> funcion, double x, double ancho);
    // A value known when the report is described (an amount worked out beforehand), formatted
    // as a field, so that it keeps its type wherever the report goes.
    Elemento& valor(const QVariant& valor, double x, double ancho);
    // The exact sum of a money field over the band's rows: its group's in a group header or
    // footer, its page's in a page header or footer, all of them in the report header or footer.
    Elemento& total(const QString& campo, double x, double ancho);
    // The running total of a money field where the band stands: up to and including the row in
    // the detail, up to the end of the group or page in their footers, before the page in the page
    // header (the sum carried forward) and before the group in a group header.
    Elemento& acumulado(const QString& campo, double x, double ancho);
    // How many rows the band covers, as total() counts them.
    Elemento& cuenta(double x, double ancho);
    // The page number: plantilla takes %1, the page, and %2, the number of pages.
    Elemento& pagina(double x, double ancho,
                     const QString& plantilla = QStringLiteral("Página %1 de %2"));
    // A horizontal line across [x, x + ancho], at the element's y (the band's top unless en()).
    Elemento& linea(double x, double ancho);
    // The outline of a rectangle over [x, x + ancho], from the element's y down to en()'s height
    // (the band's bottom unless told): the empty boxes of a form to fill in by hand.
    Elemento& marco(double x, double ancho);

    const std::deque<Elemento>& elementos() const { return elementos_; }

private:
    Elemento& anadir(Elemento::Tipo tipo, double x, double ancho, const QString& texto);

    // A deque: the element a call returns stays valid while more are added.
    std::deque<Elemento> elementos_;
    double alto_ = kAltoPorDefecto;
    bool altoDado_ = false;
    std::function<bool(const Fila&)> condicion_;
};

// A group: consecutive rows with the same key (the rows come sorted by it). Its header prints
// before its first row and is kept on the page of that row; its footer after its last row.
class Grupo {
public:
    Grupo(QString campo, std::function<QVariant(const Fila&)> clave)
        : campo_(std::move(campo)), clave_(std::move(clave)) {}

    Banda& cabecera() { return cabecera_; }
    Banda& pie() { return pie_; }
    const Banda& cabecera() const { return cabecera_; }
    const Banda& pie() const { return pie_; }

    // Each group starts a new page (unless nothing of the rows is on the page yet).
    Grupo& nuevaPagina(bool si = true) {
        nuevaPagina_ = si;
        return *this;
    }
    // The whole group goes to one page when it fits in one: it starts a new page rather than
    // break.
    Grupo& mantenerJunto(bool si = true) {
        mantenerJunto_ = si;
        return *this;
    }
    // The header prints again at the top of each page the group goes on to.
    Grupo& repetirCabecera(bool si = true) {
        repetirCabecera_ = si;
        return *this;
    }

    bool nuevaPaginaPedida() const { return nuevaPagina_; }
    bool mantenerJuntoPedido() const { return mantenerJunto_; }
    bool repetirCabeceraPedido() const { return repetirCabecera_; }
    // The field grouped by; empty when the key is computed.
    const QString& campo() const { return campo_; }
    QVariant clave(const Fila& fila) const { return clave_(fila); }

private:
    QString campo_;
    std::function<QVariant(const Fila&)> clave_;
    Banda cabecera_;
    Banda pie_;
    bool nuevaPagina_ = false;
    bool mantenerJunto_ = false;
    bool repetirCabecera_ = false;
};

class Informe {
public:
    static constexpr double kPuntosPorDefecto = 9;

    explicit Informe(QString titulo = QString()) : titulo_(std::move(titulo)) {}

    // The document's title: the preview's caption, the PDF's title, the print job's name.
    const QString& titulo() const { return titulo_; }
    Informe& titulo(const QString& titulo) {
        titulo_ = titulo;
        return *this;
    }

    // A4 upright, 15 mm margins, unless told.
    Informe& tamano(const QPageSize& tamano) {
        tamano_ = tamano;
        return *this;
    }
    Informe& apaisado(bool si = true) {
        orientacion_ = si ? QPageLayout::Landscape : QPageLayout::Portrait;
        return *this;
    }
    Informe& margenes(double izquierdo, double superior, double derecho, double inferior) {
        margenes_ = QMarginsF(izquierdo, superior, derecho, inferior);
        return *this;
    }
    // The type used where an element names none.
    Informe& fuente(const QString& familia, double puntos) {
        familia_ = familia;
        puntos_ = puntos;
        return *this;
    }

    Banda& cabeceraInforme() { return cabeceraInforme_; }
    Banda& pieInforme() { return pieInforme_; }
    Banda& cabeceraPagina() { return cabeceraPagina_; }
    Banda& piePagina() { return piePagina_; }
    Banda& detalle() { return detalle_; }
    // A new group inside those already declared (the first is the outermost), by a field or by a
    // key computed from the row. Texts compare without regard to case, as the database sorts them.
    Grupo& agruparPor(const QString& campo);
    Grupo& agruparPor(std::function<QVariant(const Fila&)> clave);

    const Banda& banda(TipoBanda tipo, int nivel = 0) const;
    const std::deque<Grupo>& grupos() const { return grupos_; }
    // Every band of the report, the fixed ones and each group's header and footer.
    template <class F> void paraCadaBanda(F&& f) const {
        for (const TipoBanda tipo : {TipoBanda::CabeceraInforme, TipoBanda::CabeceraPagina,
                                     TipoBanda::Detalle, TipoBanda::PiePagina, TipoBanda::PieInforme})
            f(banda(tipo));
        for (const Grupo& grupo : grupos_) {
            f(grupo.cabecera());
            f(grupo.pie());
        }
    }
    const QPageSize& tamano() const { return tamano_; }
    QPageLayout::Orientation orientacion() const { return orientacion_; }
    const QMarginsF& margenes() const { return margenes_; }
    const QString& familia() const { return familia_; }
    double puntos() const { return puntos_; }
    // The page and the printable width, in millimetres, as oriented.
    QSizeF tamanoMm() const;
    double anchoUtil() const;

private:
    QString titulo_;
    QPageSize tamano_{QPageSize::A4};
    QPageLayout::Orientation orientacion_ = QPageLayout::Portrait;
    QMarginsF margenes_{15, 15, 15, 15};
    QString familia_ = QStringLiteral("DejaVu Sans");
    double puntos_ = kPuntosPorDefecto;
    Banda cabeceraInforme_;
    Banda pieInforme_;
    Banda cabeceraPagina_;
    Banda piePagina_;
    Banda detalle_;
    std::deque<Grupo> grupos_;
};

} // namespace Informes
