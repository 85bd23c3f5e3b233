#pragma once

#include "platform/report/fila.h"
#include "platform/report/informe.h"

#include <QRectF>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace Informes {

class FuenteFilas;

// How far a long step of a report has gone, for a progress window: rows read from the source,
// rows laid out on pages, or pages painted, of how many (0 while that is not known).
struct Progreso {
    enum class Fase { Filas, Maquetacion, Pintura };
    Fase fase = Fase::Filas;
    int hecho = 0;
    int total = 0;
};
// Called now and then by a long step, at least once a page; false stops the step, which then
// raises kErrorCancelado. Empty: the step goes on to the end.
using AlProgresar = std::function<bool(const Progreso&)>;
// The runtime's "interrupted by the user": a step stopped through its AlProgresar.
inline constexpr long kErrorCancelado = 18;
// Asks whether to go on; raises kErrorCancelado when the answer is no.
void Avanzar(const AlProgresar& progreso, Progreso::Fase fase, int hecho, int total);

// A band as laid out on a page.
struct BandaColocada {
    TipoBanda tipo = TipoBanda::Detalle;
    int nivel = 0; // the group, for group headers and footers
    double y = 0;  // millimetres from the top of the paper
    int fila = -1; // the row whose fields it shows; -1 none
    int desde = 0; // the rows its totals and counts cover, [desde, hasta)
    int hasta = 0;
};

struct PaginaMaquetada {
    std::vector<BandaColocada> bandas; // page header first, page footer last
    int desde = 0;                     // the rows whose details are on the page, [desde, hasta)
    int hasta = 0;
};

// A piece of a page as it is painted: a text in a box, a line along the box's top, or the box's
// outline.
struct Pieza {
    TipoBanda banda = TipoBanda::Detalle;
    int nivel = 0;
    int colocada = 0; // its band's place in the page's bands

    bool linea = false;
    bool marco = false;
    QRectF caja; // millimetres from the paper's top left corner
    // What a text shows: the typed value (an amount, a date, a number, a text) and the value as
    // the report formats it.
    QVariant valor;
    QString texto;
    Alineacion alineacion = Alineacion::Izquierda;
    bool numero = false;  // never cut short to fit
    bool ajustar = false; // wraps onto more lines
    bool arrastre = false; // a sum carried forward to the next page
    Estilo estilo;        // family and size filled in from the report
};

// A report laid out on pages: the description, the rows, and where each band goes. Copies share
// the same layout. Pages are numbered from 0 here; the page number printed counts from 1.
class Maquetacion {
public:
    int paginas() const { return static_cast<int>(d_->paginas.size()); }
    const PaginaMaquetada& pagina(int pagina) const { return d_->paginas.at(pagina); }
    const Informe& informe() const { return d_->informe; }
    int filas() const { return static_cast<int>(d_->filas.size()); }
    Fila fila(int fila) const;

    // What the page shows, band by band, with every text resolved.
    std::vector<Pieza> piezas(int pagina) const;
    // The texts of the page, in the order of piezas(); those of one kind of band only when told.
    QStringList textos(int pagina) const;
    QStringList textos(int pagina, TipoBanda banda, int nivel = 0) const;

    // The exact sum of a money field over rows [desde, hasta), from running sums.
    Importe suma(const QString& campo, int desde, int hasta) const;

private:
    friend Maquetacion Maquetar(const Informe& informe, FuenteFilas& fuente,
                                const AlProgresar& progreso);
    struct Datos {
        Informe informe;
        std::shared_ptr<const Columnas> columnas;
        std::vector<QVariantList> filas;
        // Per summed field (case folded): the sum of the rows before each row, and of them all.
        QHash<QString, std::vector<Importe>> sumasPrevias;
        std::vector<PaginaMaquetada> paginas;
    };
    explicit Maquetacion(std::shared_ptr<const Datos> d) : d_(std::move(d)) {}
    QVariant valor(const Elemento& e, const BandaColocada& b, int pagina) const;

    std::shared_ptr<const Datos> d_;
};

// Reads every row of the source and lays the report out on pages. Bands do not break: one that
// does not fit below the last goes to the next page. A group header goes with its group's first
// detail; a group that asks for it starts a new page or is kept together on one; a header that
// asks for it is repeated on the pages its group goes on to. A field the source does not have
// raises 3265, a summed value that is not a number 13, a sum that overflows 6. progreso hears of
// the rows read and laid out, and may stop the work (kErrorCancelado).
Maquetacion Maquetar(const Informe& informe, FuenteFilas& fuente,
                     const AlProgresar& progreso = {});

} // namespace Informes
