#include "maintenance/brw_mnt.h"

#include "core/capa_campo.h"
#include "core/aplicacion_guardada.h"
#include "core/globales.h"
#include "core/rutinas_gen.h"
#include "core/rutinas_office.h"
#include "core/rutinas_ventanas.h"
#include "platform/text/formato.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

namespace {

// The layout of the window, in twips.
constexpr int kAnchoGrid = 560;    // the grid as designed, before its columns
constexpr int kAltoGrid = 550;
constexpr int kAltoFila = 240;
constexpr int kAltoBarra = 360;    // the data bar under the grid
constexpr int kAltoEtiqueta = 255;
constexpr int kLadoImagen = 240;
constexpr int kFilasMinimas = 5;
constexpr int kFilasMaximas = 23;

const QString kIndicacion = QStringLiteral("(escriba aquí el valor que desea buscar)");
const QString kAyuda =
    QStringLiteral(" Seleccione con el ratón la cabecera de una columna para ordenarla.");

// One notch of a mouse wheel.
constexpr int kMuesca = 120;

} // namespace

BrwMnt::BrwMnt(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      grid_(new QTableView(this)), barra_(new QLabel(this)), texto_(new QLineEdit(this)),
      etiqueta_(new QLabel(this)), excel_(new QToolButton(this)) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("BrwMnt"));
    setModal(true);
    grid_->setObjectName(QStringLiteral("DbGrid"));
    barra_->setObjectName(QStringLiteral("DtBrw"));
    texto_->setObjectName(QStringLiteral("Text1"));
    InstalarCapaCampo(texto_);
    etiqueta_->setObjectName(QStringLiteral("Lb0"));
    excel_->setObjectName(QStringLiteral("ImExcel"));

    grid_->setModel(&modelo_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setTabKeyNavigation(false);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setMinimumSectionSize(1);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(TwipsAPixeles(kAltoFila));
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->setWordWrap(false);

    barra_->setFrameShape(QFrame::Panel);
    barra_->setFrameShadow(QFrame::Raised);
    barra_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    excel_->setToolTip(QStringLiteral(" Exportar estos datos a Excel ... "));
    excel_->setText(QStringLiteral("XL"));
    excel_->setAutoRaise(true);
    excel_->setFocusPolicy(Qt::NoFocus);

    etiqueta_->clear();
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    texto_->installEventFilter(this);

    ConectarGuardado(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            RetornaValor();
    });
    ConectarGuardado(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
                     [this](int c) { ordenarPor(c); });
    ConectarGuardado(texto_, &QLineEdit::textChanged, this,
                     [this](const QString& t) { buscarTexto(t); });
    // A refreshed query keeps the columns' widths.
    ConectarGuardado(&modelo_, &QAbstractItemModel::modelReset, this, [this] { aplicarAnchos(); });
    ConectarGuardado(excel_, &QToolButton::clicked, this, [this] { ExportarExcel(); });
}

BrwMnt::~BrwMnt() {
    grid_->removeEventFilter(this);
    grid_->viewport()->removeEventFilter(this);
    texto_->removeEventFilter(this);
}

void BrwMnt::ponerNombre(const QString& nombre) {
    nombre_ = nombre;
}

void BrwMnt::ponerOrigen(const BaseDatos& base, const QString& origen,
                         const QVariantList& parametros) {
    modelo_.ponerOrigen(base, origen, parametros);
    situar(0);
}

void BrwMnt::ponerColumnas(const QList<ColumnaBrw>& columnas) {
    modelo_.ponerColumnas(columnas);
    aplicarAnchos();
}

void BrwMnt::aplicarAnchos() {
    const QList<ColumnaBrw>& columnas = modelo_.columnas();
    for (int i = 0; i < columnas.size(); ++i) {
        grid_->setColumnHidden(i, false);
        grid_->setColumnWidth(i, TwipsAPixeles(columnas[i].ancho));
    }
}

void BrwMnt::dimensionar() {
    int anchoColumnas = 0;
    for (const ColumnaBrw& c : modelo_.columnas())
        anchoColumnas += c.ancho;
    // Over few narrow columns the search box and the help line would be cut: the window is then
    // as wide as they need.
    const int indicacion =
        2600 + 600 + PixelesATwips(texto_->fontMetrics().horizontalAdvance(kIndicacion) + 16);
    const int ayuda = PixelesATwips(std::max(TwipsAPixeles(kLadoImagen), excel_->sizeHint().width()) +
                                    TwipsAPixeles(15) + 4 +
                                    etiqueta_->fontMetrics().horizontalAdvance(kAyuda) + 8);
    const int anchoGrid = std::max({kAnchoGrid + anchoColumnas + 150, indicacion, ayuda});
    filasMostradas_ = qBound(kFilasMinimas, modelo_.rowCount(), kFilasMaximas);
    const int altoGrid = kAltoGrid + kAltoFila * filasMostradas_ + 60;

    grid_->setGeometry(TwipsAPixeles(QRect(0, 0, anchoGrid, altoGrid)));
    const int arribaBarra = altoGrid - 15;
    barra_->setGeometry(TwipsAPixeles(QRect(0, arribaBarra, anchoGrid, kAltoBarra)));
    texto_->setGeometry(TwipsAPixeles(
        QRect(2600, arribaBarra + 30, anchoGrid - 3200, kAltoBarra - 60)));
    const int arribaEtiqueta = altoGrid + kAltoBarra;
    // The export button stands in for the picture: as wide as its caption needs.
    const QRect imagen = TwipsAPixeles(QRect(0, arribaEtiqueta - 15, kLadoImagen, kLadoImagen));
    excel_->setGeometry(imagen.x(), imagen.y(),
                        std::max(imagen.width(), excel_->sizeHint().width()), imagen.height());
    const int izquierdaEtiqueta = excel_->geometry().right() + 1 + TwipsAPixeles(15);
    etiqueta_->setGeometry(TwipsAPixeles(QRect(0, arribaEtiqueta, anchoGrid, kAltoEtiqueta))
                               .adjusted(izquierdaEtiqueta, 0, 0, 0));
    setFixedSize(TwipsAPixeles(QSize(anchoGrid + 100, arribaEtiqueta + kAltoEtiqueta + 15)));
}

void BrwMnt::situar(long fila) {
    const int n = modelo_.rowCount();
    if (n == 0)
        return;
    const int f = static_cast<int>(qBound(0L, fila, long(n - 1)));
    const int c = qBound(0, columnaOrden_, qMax(0, modelo_.columnCount() - 1));
    const QModelIndex i = modelo_.index(f, c);
    grid_->setCurrentIndex(i);
    grid_->scrollTo(i);
}

long BrwMnt::filaActual() const {
    const QModelIndex i = grid_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void BrwMnt::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (primera_) {
        primera_ = false;
        primeraActivacion();
    }
}

void BrwMnt::primeraActivacion() {
    PunteroPorDefecto();
    ValorBrw = QVariant();
    etiqueta_->setText(kAyuda);
    columnaOrden_ = 0;
    AsignaNomCol(0);
    // The hint is no value: it moves nothing.
    {
        const QSignalBlocker bloqueo(texto_);
        texto_->setText(kIndicacion);
    }
    if (filaActual() < 0)
        situar(0);
    grid_->setFocus();
    CentrarFormulario(this);
}

void BrwMnt::AsignaNomCol(int columna) {
    const QString cabecera =
        modelo_.headerData(columna, Qt::Horizontal, Qt::DisplayRole).toString();
    barra_->setText(cabecera + u' ' + QString(100, u'.'));
    texto_->setToolTip(QStringLiteral(" Buscar un valor por ") + cabecera + u' ');
}

void BrwMnt::RetornaValor() {
    const long f = filaActual();
    QStringList respuesta;
    if (f >= 0) {
        const QStringList campos = CamposRespuestaBrw(nombre_, claveCompleta_);
        if (campos.isEmpty()) {
            respuesta.append(modelo_.texto(static_cast<int>(f), 0).trimmed());
        } else {
            for (const QString& campo : campos)
                respuesta.append(
                    TextoValorBrw(modelo_.valor(static_cast<int>(f), campo), QString()).trimmed());
        }
    }
    // Each field whole, in a list: a "|" typed in a description stays in it.
    const bool vacia = std::all_of(respuesta.cbegin(), respuesta.cend(),
                                   [](const QString& c) { return c.isEmpty(); });
    ValorBrw = vacia ? QVariant() : QVariant(respuesta);
    accept();
}

QStringList CamposValorBrw() {
    return ValorBrw.toStringList();
}

void BrwMnt::MoverData(const QString& direccion) {
    const int n = modelo_.rowCount();
    if (n == 0)
        return;
    const long f = filaActual();
    if (direccion == u"SIG")
        situar(f < 0 ? 0 : f + 1);
    else if (direccion == u"ANT")
        situar(f < 0 ? 0 : f - 1);
}

QString BrwMnt::ExportarExcel() {
    if (modelo_.rowCount() == 0)
        return QString();
    situar(0);
    const QString guardada = etiqueta_->text();
    modelo_.ponerValoresSinFormato(true);
    const QString libro = GridToExcel(*grid_, windowTitle(), QString(), etiqueta_);
    modelo_.ponerValoresSinFormato(false);
    etiqueta_->setText(guardada);
    return libro;
}

bool BrwMnt::ascendente() const {
    return !modelo_.origen().contains(QStringLiteral("DESC;"));
}

void BrwMnt::ordenarPor(int columna) {
    if (columna < 0 || columna >= modelo_.columnCount())
        return;
    const QString anterior = modelo_.origen();
    const int ordenAnterior = columnaOrden_;
    try {
        QString direccion = ascendente() ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
        if (columna == columnaOrden_)
            direccion = direccion == u" ASC" ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
        else
            columnaOrden_ = columna;
        const QString campo = modelo_.columnas()[columna].campo;
        texto_->setEnabled(!EsColumnaCalculadaBrw(campo));
        QString cabeza = anterior;
        const qsizetype corte = cabeza.indexOf(QStringLiteral("order by"), 0, Qt::CaseInsensitive);
        if (corte >= 0)
            cabeza.truncate(corte);
        else if (cabeza.endsWith(u';'))
            cabeza = cabeza.left(cabeza.size() - 1) + u' ';
        modelo_.cambiarOrigen(cabeza + QStringLiteral("order by [") + CampoOrdenBrw(campo) + u']' +
                              direccion + u';');
        situar(0);
        AsignaNomCol(columna);
    } catch (...) {
        // The grid stays as it was.
        columnaOrden_ = ordenAnterior;
        try {
            if (modelo_.origen() != anterior || modelo_.rowCount() == 0)
                modelo_.cambiarOrigen(anterior);
        } catch (...) {
        }
    }
}

void BrwMnt::buscarTexto(const QString& valor) {
    if (modelo_.rowCount() == 0 || columnaOrden_ >= modelo_.columnCount())
        return;
    try {
        const QString campo = modelo_.columnas()[columnaOrden_].campo;
        const int tipo = modelo_.tipoCampo(campo);
        QVariant buscado;
        if (tipo == TipoCampo::Fecha) {
            const auto fecha = LeerFecha(valor.trimmed(), kAnyoFiscal);
            if (!fecha)
                return;
            buscado = *fecha;
        } else if (valor.isEmpty()) {
            situar(0);
            return;
        } else if (tipo == TipoCampo::Texto || tipo == TipoCampo::Memo || tipo == 0) {
            buscado = valor;
        } else if (tipo == TipoCampo::Moneda) {
            const auto importe = LeerImporte(valor);
            if (!importe)
                return;
            buscado = QVariant::fromValue(*importe);
        } else {
            const auto numero = LeerNumero(valor);
            if (!numero)
                return;
            buscado = *numero;
        }
        const long fila = modelo_.buscar({{campo, QStringLiteral(">="), buscado}}, !ascendente());
        if (fila >= 0)
            situar(fila);
        else
            situar(filaActual());
    } catch (...) {
        // A value the field cannot take finds nothing.
    }
}

bool BrwMnt::eventFilter(QObject* objeto, QEvent* evento) {
    const bool enGrid = objeto == grid_;
    const bool enTexto = objeto == texto_;
    if (evento->type() == QEvent::Wheel && (objeto == grid_->viewport() || enTexto)) {
        auto* rueda = static_cast<QWheelEvent*>(evento);
        ruedaPendiente_ += rueda->angleDelta().y();
        while (ruedaPendiente_ <= -kMuesca) {
            ruedaPendiente_ += kMuesca;
            MoverData(QStringLiteral("SIG"));
        }
        while (ruedaPendiente_ >= kMuesca) {
            ruedaPendiente_ -= kMuesca;
            MoverData(QStringLiteral("ANT"));
        }
        return true;
    }
    if (evento->type() == QEvent::FocusIn && enTexto) {
        if (texto_->text().startsWith(u'(')) {
            const QSignalBlocker bloqueo(texto_);
            texto_->clear();
        }
        texto_->selectAll();
        return false;
    }
    if (evento->type() == QEvent::KeyPress && (enGrid || enTexto)) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
            return false;
        switch (tecla->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            RetornaValor();
            return true;
        case Qt::Key_Escape:
            ValorBrw = QVariant();
            reject();
            return true;
        case Qt::Key_Home:
            if (enGrid) {
                situar(0);
                return true;
            }
            break;
        case Qt::Key_End:
            if (enGrid) {
                situar(modelo_.rowCount() - 1);
                return true;
            }
            break;
        case Qt::Key_F1:
            if (enGrid) {
                MostrarAyuda();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
