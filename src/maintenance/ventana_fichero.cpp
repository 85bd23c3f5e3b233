/*
 * Builds the record window of one table for one taxpayer and wires it to the shared maintenance
 * routines. The constructor only lays out widgets in pixels, with no database access: thirteen
 * folder tabs, the taxpayer line, the dictionary's fields in columns, and the navigation and
 * operation buttons. abrir must follow: it opens the table's rows for codigo_ and hands the
 * recordset to the maintenance engine, closing the window if that fails. Afterwards eventFilter
 * routes tab, button and key events to those routines. The descargando_ flag lets the window's own
 * leave close without asking again about unsaved changes.
 */
#include "maintenance/ventana_fichero.h"

#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/campos_mantenimiento.h"
#include "core/filtro_campo.h"
#include "core/propiedades_control.h"
#include "core/tratar_error.h"
#include "maintenance/diccionario_campos.h"
#include "maintenance/disposicion_ficha.h"
#include "maintenance/formato_campo.h"
#include "maintenance/formulario_mnt.h"
#include "maintenance/lista_campo.h"
#include "maintenance/lista_valores.h"
#include "maintenance/motor_mantenimiento.h"
#include "maintenance/vista_previa.h"
#include "platform/db/constantes_dao.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/twips.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

namespace {

constexpr int kMargenFicha = 12;
constexpr int kAltoPestanaFicha = 22;
constexpr int kAltoCampoFicha = 20;
constexpr int kLadoBotonFicha = 38;
constexpr int kAnchoMinimoFicha = 760;
// Room a tab's caption has on either side, less when that keeps the tabs in one row.
constexpr int kHolguraPestana = 12;
constexpr int kHolguraPestanaMinima = 4;
// Under the fields: the help line and the button strip.
const int kPieFicha = 6 + 20 + 14 + TwipsAPixeles(660);

// A field as wide as its longest text, within reason: the longest text of its value list, or as
// many characters as its format allows.
int AnchoCampo(const CampoVentana& c, const QFontMetrics& letra) {
    // 160 stays only when the field has neither a value list nor a length in its format.
    int ancho = 160;
    if (!c.lista.isEmpty()) {
        // Only every other piece, starting with the first, is measured; the others play no part in
        // the width.
        const QStringList piezas = ListaValores(c.lista).split(u'|');
        int texto = 0;
        for (qsizetype i = 0; i < piezas.size(); i += 2)
            texto = std::max(texto, letra.horizontalAdvance(piezas[i]));
        ancho = texto + 24;
    } else if (const int caracteres = LongitudMaxima(c.formato).value_or(0); caracteres > 0) {
        // Eight pixels a character plus 12: a 10-character format gives 92, and a 40-character one
        // gives 332, which the clamp cuts to 260.
        ancho = caracteres * 8 + 12;
    }
    return std::clamp(ancho, 40, 260);
}

// "CodigoPostal" reads "Codigo postal" where no caption was given.
QString TituloDeColumna(const QString& columna) {
    QString texto;
    for (qsizetype i = 0; i < columna.size(); ++i) {
        const QChar c = columna[i];
        // A space goes in only where a lower-case letter meets a capital, and that capital is
        // lowered; capitals in a row stay together.
        if (i > 0 && c.isUpper() && columna[i - 1].isLower()) {
            texto += u' ';
            texto += c.toLower();
        } else {
            texto += c;
        }
    }
    return texto;
}

// Places the folder tabs from the top left corner, in as many rows as the width asks; the tabs
// of a row share out what it has left. Answers the bottom and the width they take.
QSize ColocarPestanas(const std::array<QFrame*, 13>& formas,
                      const std::array<QLabel*, 13>& pestanas, int disponible) {
    QList<int> anchos;
    int titulos = 0;
    for (QLabel* p : pestanas) {
        // Polished first, so sizeHint measures with the style's font.
        p->ensurePolished();
        anchos.append(p->sizeHint().width());
        // Each caption counts with one separation after it, so titulos is the length of all 13
        // tabs in one line.
        titulos += anchos.last() + kSeparacionPestanas;
    }
    // The space left after the captions is shared out as padding, kept between 4 and 12. A wide
    // screen still gives only 12, and a crowded one gives 4 even if the tabs then wrap.
    const int holgura = std::clamp((disponible - titulos) / int(pestanas.size()),
                                   kHolguraPestanaMinima, kHolguraPestana);
    for (int& ancho : anchos)
        ancho += holgura;
    // FilasDePestanas splits the padded widths into rows of tab indices.
    const QList<QList<int>> filas = FilasDePestanas(anchos, disponible);
    auto anchoFila = [&](const QList<int>& fila) {
        // Starts at minus one gap, so a row of n tabs counts n - 1 gaps.
        int ancho = -kSeparacionPestanas;
        for (int i : fila)
            ancho += anchos[i] + kSeparacionPestanas;
        return ancho;
    };
    int anchoTotal = 0;
    for (const QList<int>& fila : filas)
        anchoTotal = std::max(anchoTotal, anchoFila(fila));
    int y = kMargenFicha;
    for (const QList<int>& fila : filas) {
        // A single row is not stretched. With several rows, each is widened to the widest so their
        // right edges line up.
        const int sobra = filas.size() > 1 ? anchoTotal - anchoFila(fila) : 0;
        int x = kMargenFicha;
        for (qsizetype j = 0; j < fila.size(); ++j) {
            const int i = fila[j];
            // The spare pixels are spread evenly, and the remainder goes one each to the first
            // tabs: 10 spare over 3 tabs gives 4, 3, 3.
            const int reparto = sobra / int(fila.size()) + (j < sobra % fila.size() ? 1 : 0);
            const int ancho = anchos[i] + reparto;
            formas[i]->setGeometry(x, y, ancho, kAltoPestanaFicha);
            pestanas[i]->setGeometry(formas[i]->geometry());
            x += ancho + kSeparacionPestanas;
        }
        y += kAltoPestanaFicha + kSeparacionPestanas;
    }
    // y is the bottom of the last row plus one separation; the constructor places the taxpayer
    // line below it.
    return QSize(anchoTotal, y);
}

} // namespace

VentanaFichero::VentanaFichero(const QString& nombre, const QString& titulo, int carpeta,
                               const QString& codigo, std::initializer_list<Etiqueta> etiquetas,
                               QWidget* padre)
    : VentanaFichero(nombre, titulo, carpeta, codigo,
                     [dados = QList<Etiqueta>(etiquetas)](int indice) {
                         for (const Etiqueta& e : dados)
                             if (e.indice == indice)
                                 return QString::fromUtf8(e.texto);
                         return QString();
                     },
                     padre) {}

VentanaFichero::VentanaFichero(const QString& nombre, const QString& titulo, int carpeta,
                               const QString& codigo, const Rotulos& rotulos, QWidget* padre)
    : QWidget(padre, Qt::Window), codigo_(codigo) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    // Closing then only hides the window; it is not deleted on close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setProperty("Parametros", QString::number(carpeta));
    // Everything is laid out to fit the largest window the program makes.
    const int disponible = Pantalla::kInteriorMaximo.width() - 2 * kMargenFicha;

    ayuda_ = new QLabel(this);
    info_ = new QLabel(this);
    vub_ = new QLabel(this);

    // Folder tabs across the top, each a shape with its caption over it.
    for (int i = 0; i <= 12; ++i) {
        carpetas_[i] = new QFrame(this);
        lbMnt_[i] = new QLabel(TituloCarpeta(i), this);
        lbMnt_[i]->setAlignment(Qt::AlignCenter);
        // Tab captions go through eventFilter, where a press opens that folder.
        lbMnt_[i]->installEventFilter(this);
    }
    const QSize pestanas = ColocarPestanas(carpetas_, lbMnt_, disponible);
    // As wide as the tab rows plus margins, but never under kAnchoMinimoFicha.
    const int anchoVentana = std::max(pestanas.width() + 2 * kMargenFicha, kAnchoMinimoFicha);

    cajaCod_ = new QFrame(this);
    cod_ = new QLabel(this);
    cod_->setGeometry(kMargenFicha, pestanas.height() + 12, anchoVentana - 2 * kMargenFicha, 22);

    // The record preview, at the right end of the title; the epigraph tables are no taxpayer's.
    imVista_ = new QLabel(QStringLiteral("Vista"), this);
    imVista_->setObjectName(QStringLiteral("ImVista"));
    imVista_->setToolTip(QStringLiteral("Vista previa de los registros del contribuyente"));
    imVista_->setCursor(Qt::PointingHandCursor);
    imVista_->setAlignment(Qt::AlignCenter);
    imVista_->setGeometry(cod_->geometry().right() - 56, cod_->geometry().top(), 56,
                          cod_->geometry().height());
    imVista_->installEventFilter(this);
    if (nombre == u"Epigrafes")
        imVista_->hide();

    // The fields, in columns of captions and boxes.
    const DiccionarioVentana* d = DiccionarioDeVentana(nombre);
    const int arriba = cod_->geometry().bottom() + 12;
    QList<QLabel*> rotulosCampo;
    QList<int> anchosRotulo, anchosCampo;
    if (d) {
        for (const CampoVentana& c : d->campos) {
            // The caption comes from rotulos when that gives text, otherwise from the column name
            // split into words.
            const QString texto = rotulos ? rotulos(c.indice) : QString();
            auto* rotulo = new QLabel(texto.isEmpty() ? TituloDeColumna(c.columna) : texto, this);
            auto* campo = new QLineEdit(this);
            // The dictionary index, not the position in the dictionary, identifies the field: its
            // name, its control index and its key in campos_ all use it.
            campo->setObjectName(u"Cmp" + QString::number(c.indice));
            PonerIndiceControl(campo, c.indice);
            campos_.insert(c.indice, campo);
            // The buddy link is how the placing loop below finds each caption's field.
            rotulo->setBuddy(campo);
            rotulo->ensurePolished();
            rotulosCampo.append(rotulo);
            anchosRotulo.append(rotulo->sizeHint().width());
            anchosCampo.append(AnchoCampo(c, campo->fontMetrics()));
        }
    }
    // DisponerCampos picks the number of rows and the column widths so the fields fit the largest
    // window, in the height left above the footer.
    const DisposicionFicha disposicion =
        DisponerCampos(anchosRotulo, anchosCampo, disponible,
                       Pantalla::kInteriorMaximo.height() - arriba - kPieFicha);
    int x = kMargenFicha;
    for (int i = 0; i < rotulosCampo.size(); ++i) {
        // Fields fill the columns top to bottom: with 10 rows, field 23 goes in column 2, row 3.
        const int fila = i % disposicion.filas;
        const ColumnaFicha& columna = disposicion.columnas[i / disposicion.filas];
        if (i > 0 && fila == 0) {
            const ColumnaFicha& anterior = disposicion.columnas[i / disposicion.filas - 1];
            // A new column starts to the right of the previous column's caption width, caption
            // gap, field width and column gap.
            x += anterior.rotulo + kSeparacionRotulo + anterior.campo + kSeparacionColumnas;
        }
        const int y = arriba + fila * disposicion.altoFila;
        rotulosCampo[i]->setGeometry(x, y, columna.rotulo, kAltoCampoFicha);
        // Each field keeps its own width, not its column's, so a short field leaves room at the
        // right of its column.
        rotulosCampo[i]->buddy()->setGeometry(x + columna.rotulo + kSeparacionRotulo, y,
                                              anchosCampo[i], kAltoCampoFicha);
    }
    // With fewer fields than rows, only the rows in use count toward the height.
    const int alto = arriba + std::min<int>(disposicion.filas, rotulosCampo.size()) *
                                  disposicion.altoFila;
    // Widened beyond the tabs' width when the field columns need more.
    const int anchoTotal = std::max(anchoVentana, disposicion.ancho() + 2 * kMargenFicha);
    cod_->resize(anchoTotal - 2 * kMargenFicha, cod_->height());

    ayuda_->setGeometry(kMargenFicha + 20, alto + 6, anchoTotal - 2 * kMargenFicha - 20, 20);
    resize(anchoTotal, alto + kPieFicha);

    // The button strip: navigation on the left, operations on the right.
    // The navigation buttons stand clear of the firm's name in the bottom left corner.
    const int izquierdaMov = std::max(kMargenFicha + 220, anchoTotal / 2 - 5 * (kLadoBotonFicha + 4));
    for (int i = 0; i <= 4; ++i) {
        imMov_[i] = new QLabel(this);
        imMov_[i]->move(izquierdaMov + i * (kLadoBotonFicha + 4), 0);
        lbMov_[i] = new QLabel(this);
        lbMov_[i]->installEventFilter(this);
    }
    // The firm's name in the bottom left corner, 230 twips above the bottom edge.
    firma_ = new QLabel(this);
    firma_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Uses height() after the resize, so it sits against the final bottom edge. It stretches to 8
    // pixels short of the navigation buttons.
    firma_->setGeometry(TwipsAPixeles(60), height() - TwipsAPixeles(230),
                        izquierdaMov - TwipsAPixeles(60) - 8, fontMetrics().height());
    for (int i = 0; i <= 6; ++i) {
        imOp_[i] = new QLabel(this);
        // The seven operation buttons end at the right margin: button 0 starts seven steps of 42
        // pixels in from it.
        imOp_[i]->move(anchoTotal - kMargenFicha - (7 - i) * (kLadoBotonFicha + 4), 0);
        lbOp_[i] = new QLabel(this);
        lbOp_[i]->installEventFilter(this);
    }
    // Operation 5 (notes) belongs to the taxpayer window; regularising only to the cards that have it.
    lbOp_[5]->hide();
    imOp_[5]->hide();
    if (!d || d->regulaSimplificada.isEmpty()) {
        lbOp_[6]->hide();
        imOp_[6]->hide();
    }

    lista_ = new QListWidget(this);
    lista_->hide();
    marco_ = new QFrame(this);
    marco_->hide();
    marco_->setAttribute(Qt::WA_TransparentForMouseEvents);

    for (auto [indice, campo] : campos_.asKeyValueRange()) {
        FiltroCampo::Instalar(campo, *this, indice);
        // Installed last, so the window sees the keys before the field does.
        campo->installEventFilter(this);
    }
    ConectarLista(*this);
    // All thirteen tabs are painted in the resting colours first, then the window's own folder is
    // highlighted. A carpeta outside 0 to 12 highlights none.
    for (int i = 0; i <= 12; ++i)
        PintarPestana(*this, i, ColorMnt::AzulPizarra, ColorMnt::Crema, ColorMnt::NaranjaClaro);
    if (carpeta >= 0 && carpeta <= 12)
        PintarPestana(*this, carpeta, 0, ColorMnt::NaranjaClaro, ColorMnt::Naranja);
    AjustarAPantalla(this);
}

VentanaFichero::~VentanaFichero() {
    if (rs_.isOpen()) {
        try {
            // A failure to close is swallowed, so destroying the window never throws.
            rs_.close();
        } catch (const ErrorSistema&) {
        }
    }
}

bool VentanaFichero::abrir() {
    const DiccionarioVentana* d = DiccionarioDeVentana(objectName());
    const QString tabla = tablaRegistro();
    // Windows whose dictionary entry names the General base read from DbGeneral. The rest,
    // including windows with no entry, read from DbDatos.
    BaseDatos& bd = d && d->base == BaseVentana::General ? DbGeneral : DbDatos;
    const auto abierto = ConReintento(QStringLiteral("Rutinas de Mantenimiento"),
                                      QStringLiteral("Form_Load"), tabla, [&] {
        // The taxpayer code is a value of the statement, never part of its text.
        Recordset rs = bd.openRecordset(
            QStringLiteral("SELECT * FROM [%1] WHERE Codigo = ?").arg(tabla), {codigo_},
            TipoRecordset::Dynaset);
        // A non-empty set is walked to its last row and back, leaving it on the first record.
        if (!rs.eof()) {
            rs.moveLast();
            rs.moveFirst();
        }
        return rs;
    });
    // When ConReintento answers nothing, abrir stops before any form routine has run.
    if (!abierto)
        return false;
    rs_ = *abierto;
    IniFormularioMnt(*this);
    DefineCamposMnt(*this);

    setWindowTitle(windowTitle() + u" - Registros");
    cod_->setText(TituloContribuyente());
    if (!MntIniciar(*this, rs_)) {
        // A failed start closes the window through descargar, so no question about unsaved changes
        // is asked.
        descargar();
        return false;
    }
    return true;
}

QWidget* VentanaFichero::ImInfo() const {
    return info_;
}

QLabel* VentanaFichero::LbOp(int indice) const {
    // These accessors answer nullptr for an index outside their array instead of reading past it.
    return indice >= 0 && indice < int(lbOp_.size()) ? lbOp_[indice] : nullptr;
}

QLabel* VentanaFichero::LbMov(int indice) const {
    return indice >= 0 && indice < int(lbMov_.size()) ? lbMov_[indice] : nullptr;
}

QLabel* VentanaFichero::LbMnt(int indice) const {
    return indice >= 0 && indice < int(lbMnt_.size()) ? lbMnt_[indice] : nullptr;
}

QFrame* VentanaFichero::Carpeta(int indice) const {
    return indice >= 0 && indice < int(carpetas_.size()) ? carpetas_[indice] : nullptr;
}

QLabel* VentanaFichero::ImMov(int indice) const {
    return indice >= 0 && indice < int(imMov_.size()) ? imMov_[indice] : nullptr;
}

QLabel* VentanaFichero::ImOp(int indice) const {
    return indice >= 0 && indice < int(imOp_.size()) ? imOp_[indice] : nullptr;
}

void VentanaFichero::ImVista_Click() {
    AbrirVistaPrevia(*this, recordset());
}

void VentanaFichero::descargar() {
    // Set before close, so closeEvent lets this close through without asking.
    descargando_ = true;
    close();
}

bool VentanaFichero::eventFilter(QObject* objeto, QEvent* evento) {
    // Keys are taken only from the fields, and only while KeyPreview is set. When TeclasMnt
    // answers true the key is consumed; otherwise the field gets it.
    if (evento->type() == QEvent::KeyPress && property("KeyPreview").toBool() &&
        qobject_cast<QLineEdit*>(objeto)) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (TeclasMnt(*this, tecla->key(), tecla->modifiers()))
            return true;
    }
    // Tabs react on the press, with any mouse button, which MntCarpeta receives.
    if (evento->type() == QEvent::MouseButtonPress) {
        const auto boton = static_cast<QMouseEvent*>(evento)->button();
        for (int i = 0; i < int(lbMnt_.size()); ++i)
            if (objeto == lbMnt_[i]) {
                MntCarpeta(*this, i, recordset(), boton);
                return true;
            }
    }
    // Buttons and the preview image react to a left-button release.
    if (evento->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        for (int i = 0; i < int(lbOp_.size()); ++i)
            if (objeto == lbOp_[i]) {
                LbOp_Click(i);
                return true;
            }
        for (int i = 0; i < int(lbMov_.size()); ++i)
            if (objeto == lbMov_[i]) {
                LbMov_Click(i);
                return true;
            }
        if (objeto == imVista_) {
            ImVista_Click();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void VentanaFichero::keyPressEvent(QKeyEvent* evento) {
    // Keys that reach the window itself are treated the same as those coming from the fields.
    if (property("KeyPreview").toBool() && TeclasMnt(*this, evento->key(), evento->modifiers()))
        return;
    QWidget::keyPressEvent(evento);
}

void VentanaFichero::closeEvent(QCloseEvent* evento) {
    // The close box asks about unsaved changes; the window's own leave has asked already.
    if (!descargando_ && GrabarAntesDeSalir(*this)) {
        // The window stays open when GrabarAntesDeSalir answers true.
        evento->ignore();
        return;
    }
    // Reset on every close that goes ahead, so the next close box asks again.
    descargando_ = false;
    evento->accept();
}

bool VentanaFichero::event(QEvent* evento) {
    // The common look names the firm and its colour in the window's properties.
    if (evento->type() == QEvent::DynamicPropertyChange && firma_) {
        QPalette paleta = firma_->palette();
        paleta.setColor(QPalette::WindowText, property("ColorFirma").value<QColor>());
        firma_->setPalette(paleta);
        const QString firma = property("NombreFirma").toString();
        // Cut with an ellipsis to the label's width; the tooltip keeps the whole name.
        firma_->setText(firma_->fontMetrics().elidedText(firma, Qt::ElideRight, firma_->width()));
        firma_->setToolTip(firma);
    }
    return QWidget::event(evento);
}

void VentanaFichero::AlCambiarCampos(const std::function<void(int)>& cambio) {
    for (auto it = campos_.cbegin(); it != campos_.cend(); ++it)
        ConectarGuardado(it.value(), &QLineEdit::textChanged, this,
                         [cambio, i = it.key()] { cambio(i); });
}
