/*
 * The model 184 form window: a dialog with a page chooser, nine buttons and, for each of the four
 * pages, its boxes, either laid over the installed sheet pictures or set in a labelled grid.
 * Nothing is shown until a code is chosen; after that, page 0 is the cover, a single record, and
 * pages 1 to 3 hold lists of rows kept in filas_, with the shown row's position and counter. Keys
 * and focus changes on the boxes go through the event filter, which handles navigation, look-ups,
 * the calculator, check marks, NIF checks and formatting. cambiado_ tracks unsaved typing:
 * changing page, most buttons and closing ask to save first, and reads, saves and deletes go
 * through ConReintento.
 */
#include "forms/model184/impresos_pan_184.h"

#include "maintenance/ayudas_mantenimiento.h"

#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/campos_entrada.h"
#include "core/capa_campo.h"
#include "core/contribuyente_actual.h"
#include "core/filtro_campo.h"
#include "core/globales.h"
#include "core/herramientas_campo.h"
#include "core/opciones.h"
#include "core/propiedades_control.h"
#include "core/rutinas_gen.h"
#include "core/tratar_error.h"
#include "forms/engine/registro_datos.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/model184/borrador_184.h"
#include "forms/model184/certificados_184.h"
#include "forms/model184/comprobaciones_184.h"
#include "forms/model184/diccionario_184.h"
#include "forms/model184/hojas_184.h"
#include "forms/model184/importar_184.h"
#include "forms/model184/telematico_184.h"
#include "forms/model184/textos_184.h"
#include "forms/output/imprimir.h"
#include "maintenance/ayudas_mantenimiento.h"
#include "maintenance/conversion_campo.h"
#include "maintenance/selec_codigo.h"
#include "maintenance/tipo_epigrafe.h"
#include "maintenance/tipo_muni.h"
#include "maintenance/tipo_pais.h"
#include "maintenance/tipo_prov.h"
#include "platform/report/destino_impresion.h"
#include "platform/text/registro_fijo.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/puntero.h"
#include "platform/ui/reloj.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The window's name, used as its object name, as the name each ConReintento and error report
// carries, and as the key it is registered under.
const QString kVentana = QStringLiteral("ImpresosPan184");
const QString kGrabarCambios = QStringLiteral("¿Desea grabar los cambios realizados?");

// One title per page in page order, so the chooser's index is the page number; the grid layout
// also uses them as page headings.
const char* const kTitulosHoja[kHojas184] = {
    "Declaración informativa anual",
    "Rentas obtenidas por la entidad (I)",
    "Rentas obtenidas por la entidad (II)",
    "Socios, herederos, comuneros y partícipes",
};

// The button captions; the index is what pulsar switches on: 0 exit, 1 change code, 2 and 3
// previous and next record, 4 import, 5 print, 6 new, 7 save, 8 delete.
const char* const kBotones[9] = {"SALIR",    "Cambiar de código", "<<",    ">>",      "Importar",
                                 "Imprimir", "Nuevo",             "Grabar", "Eliminar"};

// Boxes whose text comprobarNif validates as a NIF, on Enter, on leaving them and before a save.
const int kCasillasNif[] = {0, 19, 36, 40, 87, 93, 99, 170, 171};
// Check-mark boxes: teclaEnCasilla lets them hold only a blank or "X".
const int kCasillasMarca[] = {14, 16, 17, 177, 211, 212};
const int kCasillaTelefono = 1;

// A linear search of a fixed array of box numbers.
template <std::size_t N>
bool EnLista(const int (&lista)[N], int casilla) {
    return std::find(std::begin(lista), std::end(lista), casilla) != std::end(lista);
}

// Boxes whose Ctrl+L look-up opens the country list.
const int kCasillasPais[] = {12,  28,  31,  39,  43,  46,  49,  69,  82,  107, 110,
                             115, 118, 122, 124, 127, 129, 152, 155, 158, 175};

// A yes/no question; defecto is added to the button and icon flags to pick the default button. It
// is true only for a "Sí" answer.
bool Pregunta(const QString& texto, const QString& titulo, int defecto = 0) {
    return Dialogos::Mensaje(texto, Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta + defecto,
                             titulo) == Dialogos::Respuesta::Si;
}

} // namespace

// The widgets and the size are set here, but the code is chosen only once the window is first
// shown (showEvent).
ImpresosPan184::ImpresosPan184(QWidget* padre) : QDialog(padre) {
    setObjectName(kVentana);
    setWindowTitle(QStringLiteral(" Modelo 184"));
    construir();
    dimensionar();
    AjustarAPantalla(this);
    // The tables are opened (and the missing ones created) before anything is shown.
    fallaronTablas_ = !AbrirFicheros184(DbDatos);
}

ImpresosPan184::~ImpresosPan184() = default;

// Builds the button strip, the four pages and the status lines; every box is stored in cmp_ under
// its box number.
void ImpresosPan184::construir() {
    auto* principal = new QVBoxLayout(this);
    auto* banda = new QHBoxLayout;
    cb_ = new QComboBox(this);
    cb_->setObjectName(QStringLiteral("Cb"));
    for (const char* t : kTitulosHoja)
        cb_->addItem(QString::fromUtf8(t));
    cb_->setEditable(false);
    banda->addWidget(cb_);
    for (int i = 0; i < 9; ++i) {
        cmOp_[i] = new QPushButton(QString::fromUtf8(kBotones[i]), this);
        cmOp_[i]->setObjectName(QStringLiteral("CmOp%1").arg(i));
        cmOp_[i]->setAutoDefault(false);
        banda->addWidget(cmOp_[i]);
        // Each button's click reaches pulsar with its index.
        ConectarGuardado(cmOp_[i], &QPushButton::clicked, this, [this, i] { pulsar(i); });
    }
    principal->addLayout(banda);

    pcWin_ = new QScrollArea(this);
    pcWin_->setObjectName(QStringLiteral("PcWin"));
    pcWin_->setWidgetResizable(true);
    auto* paginas = new QWidget;
    auto* columnaPaginas = new QVBoxLayout(paginas);
    // The working sheets installed in the year folder: each page's picture with its boxes laid
    // over it where the sheet frames them. Without them, the boxes in a labelled grid.
    Hojas184 impresas;
    // When the sheets are read, each page gets the fixed size of its picture and its boxes are
    // placed absolutely; otherwise each page gets a grid.
    const bool sobreHojas = LeerHojas184(CarpetaAnyo(), impresas);
    for (int hoja = 0; hoja < kHojas184; ++hoja) {
        auto* fondo = new QWidget(paginas);
        fondo->setObjectName(QStringLiteral("PcFondo%1").arg(hoja));
        QGridLayout* rejilla = nullptr;
        lbHoja_[hoja] = new QLabel(fondo);
        lbHoja_[hoja]->setObjectName(QStringLiteral("lbHoja%1").arg(hoja));
        if (sobreHojas) {
            const QPixmap imagen = QPixmap::fromImage(impresas.imagen[hoja]);
            fondo->setFixedSize(imagen.size());
            auto* dibujo = new QLabel(fondo);
            dibujo->setPixmap(imagen);
            dibujo->setGeometry(QRect(QPoint(0, 0), imagen.size()));
            dibujo->lower();
            lbHoja_[hoja]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The record position label is placed at the top right of the picture, 200 pixels wide
            // and ending 30 pixels before the right edge.
            lbHoja_[hoja]->setGeometry(imagen.width() - 230, 2, 200, 16);
        } else {
            rejilla = new QGridLayout(fondo);
            auto* titulo = new QLabel(QString::fromUtf8(kTitulosHoja[hoja]), fondo);
            QFont negrita = titulo->font();
            negrita.setBold(true);
            titulo->setFont(negrita);
            // Row 0 of the grid holds the title across four columns and the position label across
            // the other two.
            rejilla->addWidget(titulo, 0, 0, 1, 4);
            rejilla->addWidget(lbHoja_[hoja], 0, 4, 1, 2);
        }
        // Counts only the boxes placed in the grid; on the sheets the loop continues before it is
        // raised.
        int n = 0;
        for (const Casilla184& c : CasillasHoja184(hoja)) {
            auto* caja = new QLineEdit(fondo);
            caja->setObjectName(QStringLiteral("Cmp%1").arg(c.casilla));
            // Every handler maps a box back to its number through this property.
            caja->setProperty("casilla", c.casilla);
            // The box's format, read by the field layer at every change, leave and save.
            PonerTag(caja, QString::fromLatin1(c.formato).leftJustified(5, u' ') + u'@');
            InstalarCapaCampo(caja);
            SalidaConPasoPropio(caja); // salirCasilla names what the box cannot read
            // A box gets a maximum length only when LongitudMaxima184 returns more than zero.
            if (const int maximo = LongitudMaxima184(c); maximo > 0)
                caja->setMaxLength(maximo);
            if (c.esImporte() || c.letra() == u'n' || c.letra() == u'N') {
                caja->setAlignment(Qt::AlignRight);
                // An amount is typed over: a click puts no caret before the "0,00" it shows.
                SeleccionarAlEntrar(caja);
            }
            // A locked box is read-only, is skipped by focus moves and is greyed; the event filter
            // also leaves its keys alone.
            if (CasillaBloqueada184(c.casilla)) {
                caja->setReadOnly(true);
                caja->setFocusPolicy(Qt::NoFocus);
                caja->setStyleSheet(QStringLiteral("background-color: #e0e0e0"));
            }
            // All keys and focus changes of the box reach eventFilter first.
            caja->installEventFilter(this);
            // textEdited fires only on the user's typing, not on setText, so filling a page never
            // marks it changed; textChanged fires on both, and recalcular ignores the fills
            // through llenando_.
            ConectarGuardado(caja, &QLineEdit::textEdited, this, [this] { cambiado_ = true; });
            const int numero = c.casilla;
            ConectarGuardado(caja, &QLineEdit::textChanged, this,
                             [this, numero] { recalcular(numero); });
            cmp_[c.casilla] = caja;
            if (sobreHojas) {
                caja->setFrame(false);
                // The sheet's rectangle for the box, shrunk by one pixel on each side so the box
                // sits inside the printed frame; a box missing from the sheet gets an empty
                // rectangle.
                caja->setGeometry(impresas.cajas.value(c.casilla).adjusted(1, 1, -1, -1));
                continue;
            }
            // Three boxes per row, each taking a label column and a box column: the fifth box (n =
            // 4) goes to row 2, label in column 2 and box in column 3.
            const int fila = 1 + n / 3;
            const int columna = (n % 3) * 2;
            rejilla->addWidget(
                new QLabel(QStringLiteral("[%1] %2").arg(c.casilla).arg(c.nombreColumna()), fondo),
                fila, columna);
            rejilla->addWidget(caja, fila, columna + 1);
            ++n;
        }
        // Every page starts hidden; hojaPresentar shows one at a time.
        fondo->hide();
        pcFondo_[hoja] = fondo;
        columnaPaginas->addWidget(fondo);
    }
    columnaPaginas->addStretch();
    pcWin_->setWidget(paginas);
    principal->addWidget(pcWin_, 1);

    // Holds the check failures of a save; it is hidden on each page change and on a save that
    // passes the checks.
    lbInfo_ = new QLabel(this);
    lbInfo_->setObjectName(QStringLiteral("lbInfo"));
    lbInfo_->setStyleSheet(QStringLiteral("color: #800000"));
    lbInfo_->hide();
    principal->addWidget(lbInfo_);
    auto* tira = new QHBoxLayout;
    lbAyuda_ = new QLabel(this);
    lbAyuda_->setObjectName(QStringLiteral("lbAyuda"));
    tira->addWidget(lbAyuda_, 1);
    lbCod_ = new QLabel(this);
    lbCod_->setObjectName(QStringLiteral("LbCod"));
    // Room for the longest code from the start: the code comes once the window is up.
    lbCod_->setMinimumWidth(lbCod_->fontMetrics().horizontalAdvance(QStringLiteral("Código  WWWWWWWWW")));
    tira->addWidget(lbCod_);
    principal->addLayout(tira);

    // Not placed in any layout: mostrarActualizando moves it under the save button and hides it
    // again.
    pcInfo_ = new QLabel(QStringLiteral("   Actualizando ..."), this);
    pcInfo_->setObjectName(QStringLiteral("PcInfo"));
    pcInfo_->setFrameShape(QFrame::Box);
    pcInfo_->setAutoFillBackground(true);
    pcInfo_->hide();

    // activated fires only on the user's choice, not on setCurrentIndex, so page changes made by
    // code never re-enter elegirHoja.
    ConectarGuardado(cb_, &QComboBox::activated, this, &ImpresosPan184::elegirHoja);
}

// Width: the widest page plus the vertical scroll bar, the frame and the margins, capped at
// Pantalla::kInteriorMaximo; height: the available screen height minus the window frame, but never
// less than the layout asks.
void ImpresosPan184::dimensionar() {
    // The pages are hidden until a code is chosen, so the layout alone would leave only the
    // button strip: as wide as the widest page (up to the largest window the program lays out)
    // and as high as the screen leaves.
    int pagina = 0;
    for (QWidget* fondo : pcFondo_)
        pagina = std::max({pagina, fondo->minimumWidth(), fondo->sizeHint().width()});
    const QMargins margenes = layout()->contentsMargins();
    const int ancho = std::max(layout()->sizeHint().width(),
                               pagina + pcWin_->verticalScrollBar()->sizeHint().width() +
                                   2 * pcWin_->frameWidth() + margenes.left() + margenes.right());
    const QMargins marco = Pantalla::Marco(this);
    const QRect pantalla = Pantalla::Disponible();
    const int anchoFinal = std::min(ancho, Pantalla::kInteriorMaximo.width());
    int alto = pantalla.height() - marco.top() - marco.bottom();
    // On a narrower screen the window scrolls sideways: room for that bar within the height.
    if (anchoFinal > pantalla.width() - marco.left() - marco.right())
        alto -= pcWin_->horizontalScrollBar()->sizeHint().height();
    resize(anchoFinal, std::max(alto, layout()->sizeHint().height()));
}

// ---------------------------------------------------------------------------------------------
// Opening and the code

void ImpresosPan184::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Only the first show chooses the code.
    if (activado_)
        return;
    activado_ = true;
    // Run once the event loop resumes, so the code chooser opens over a visible window; failed
    // tables or no code chosen reject the dialog.
    QTimer::singleShot(0, this, [this] {
        if (fallaronTablas_ || !OpCambioCodigo(true))
            done(QDialog::Rejected);
    });
}

// Asks for the code and loads its rows; returns false when none is chosen, and then closes the
// dialog too when forzarSalida is set.
bool ImpresosPan184::OpCambioCodigo(bool forzarSalida) {
    setProperty("Parametros", QString());
    // A preset answer is used once: std::exchange empties it, so the next change of code opens the
    // selector.
    if (!respuestaFija_.isEmpty()) {
        setProperty("Parametros", std::exchange(respuestaFija_, QString()));
    } else {
        SelecCodigo selector(this);
        PonerTag(&selector, QStringLiteral("A"));
        selector.setProperty("Parametros", QStringLiteral("184"));
        selector.exec();
    }
    // The answer is read back from this window's "Parametros" property, cleared above so a
    // cancelled choice reads as empty.
    const QString respuesta = property("Parametros").toString();
    if (respuesta.isEmpty()) {
        if (forzarSalida)
            done(QDialog::Rejected);
        return false;
    }
    // Everything from the third comma-separated field on, trimmed: "x,y, C1" gives "C1".
    codigo_ = respuesta.section(u',', 2).trimmed();
    lbCod_->setText(QStringLiteral("Código  ") + codigo_);
    cambiado_ = false;
    nuevo_ = false;
    // Rows of pages 1 to 3 are read now; the cover is read each time page 0 is shown.
    for (int hoja = 1; hoja < kHojas184; ++hoja)
        leerFilas(hoja);
    hoja_ = -1;
    cb_->setCurrentIndex(0);
    hojaPresentar(0);
    return true;
}

// A page's rows are read with retry; if the read is not done, the page is left without rows.
void ImpresosPan184::leerFilas(int hoja) {
    const auto filas =
        ConReintento(kVentana, QStringLiteral("HojaN_Presentar()"), QString(),
                     [&] { return LeerFilas184(DbDatos, hoja, codigo_); });
    filas_[hoja] = filas ? *filas : QList<Fila184>();
    // Keeps the page's position inside its rows: with 5 rows, position 7 becomes 4; with none, 0.
    posicion_[hoja] = std::clamp(posicion_[hoja], 0, std::max<int>(0, filas_[hoja].size() - 1));
}

// ---------------------------------------------------------------------------------------------
// Pages and records

void ImpresosPan184::elegirHoja(int indice) {
    // Nothing happens before a code is chosen or when the current page is chosen again.
    if (codigo_.isEmpty() || indice == hoja_)
        return;
    if (cambiado_) {
        // "Sí" saves, and a failed save puts the chooser back on the current page and stays there;
        // "No" drops an unsaved new record.
        if (Pregunta(kGrabarCambios, QStringLiteral("Cambio de hoja"))) {
            if (!OpGrabar()) {
                cb_->setCurrentIndex(hoja_);
                return;
            }
        } else {
            descartarNuevo();
        }
    }
    hojaPresentar(indice);
}

// Shows only the chosen page, fills it, focuses its first box and only then clears cambiado_, so
// the filling never counts as typing.
void ImpresosPan184::hojaPresentar(int hoja) {
    for (int h = 0; h < kHojas184; ++h)
        pcFondo_[h]->setVisible(h == hoja);
    hoja_ = hoja;
    cb_->setCurrentIndex(hoja);
    lbInfo_->hide();
    pcWin_->verticalScrollBar()->setValue(0);
    if (hoja == 0)
        hoja0Presentar();
    else
        hojaNPresentar(hoja, 0);
    enfocarPrimera();
    cambiado_ = false;
}

void ImpresosPan184::hoja0Presentar() {
    nuevo_ = false;
    contador_ = 0;
    // A code without a cover is shown the one proposed from the taxpayer; it is stored when the
    // user saves the return.
    const auto textos = ConReintento(kVentana, QStringLiteral("Hoja0_Presentar()"), QString(), [&] {
        const auto caratula = LeerCaratula184(DbDatos, codigo_);
        return caratula ? TextosDeFila184(0, *caratula) : CaratulaPropuesta184(codigo_, Hoy());
    });
    // If the cover could not be read, the boxes keep what they showed.
    if (!textos)
        return;
    mostrarTextos(0, *textos);
    habilitarBotones();
}

void ImpresosPan184::hojaNPresentar(int hoja, int posicion) {
    nuevo_ = false;
    const QList<Fila184>& filas = filas_[hoja];
    // A page without rows shows its initial texts with counter 0, so saving it stores a first row.
    if (filas.isEmpty()) {
        posicion_[hoja] = 0;
        contador_ = 0;
        mostrarTextos(hoja, TextosIniciales184(hoja, Hoy()));
    } else {
        // The position is clamped into the rows, so "<<" on the first record or ">>" on the last
        // stays where it is.
        posicion_[hoja] = std::clamp(posicion, 0, static_cast<int>(filas.size()) - 1);
        const Fila184& fila = filas[posicion_[hoja]];
        contador_ = fila.contador;
        mostrarTextos(hoja, TextosDeFila184(hoja, fila));
    }
    mostrarPosicion(hoja);
    habilitarBotones();
}

void ImpresosPan184::mostrarTextos(int hoja, const Textos184& textos) {
    // llenando_ keeps recalcular, salirCasilla and comprobarNif out while the boxes are set.
    llenando_ = true;
    for (const Casilla184& c : CasillasHoja184(hoja)) {
        QLineEdit* caja = cmp_[c.casilla];
        // An amount whole: shown with its thousands points it is longer than it is typed.
        if (c.esImporte())
            PonerTextoEntero(caja, textos.value(c.casilla));
        else
            caja->setText(textos.value(c.casilla));
        pintarImporte(caja);
    }
    llenando_ = false;
}

void ImpresosPan184::mostrarPosicion(int hoja) {
    if (hoja == 0)
        return;
    // A new record counts one past the stored rows and is shown last: 3 rows and a new one read "4
    // de 4"; a page without rows reads "1 de 1".
    const int total = static_cast<int>(filas_[hoja].size()) + (nuevo_ ? 1 : 0);
    const int posicion = nuevo_ ? total : posicion_[hoja] + 1;
    lbHoja_[hoja]->setText(QStringLiteral("%1 de %2").arg(posicion).arg(std::max(total, 1)));
}

void ImpresosPan184::habilitarBotones() {
    // Previous and next (2, 3) need more than one record; "Nuevo" (6) needs the page to have
    // stored rows, since the empty page's record is already new.
    const bool registros = hoja_ > 0 && !filas_[hoja_].isEmpty();
    const bool varios = registros && filas_[hoja_].size() + (nuevo_ ? 1 : 0) > 1;
    cmOp_[2]->setEnabled(varios);
    cmOp_[3]->setEnabled(varios);
    cmOp_[6]->setEnabled(registros);
}

// The page's current box texts keyed by box number, as the checks, the calculations and the save
// read them.
Textos184 ImpresosPan184::TextosHoja(int hoja) const {
    Textos184 textos;
    for (const Casilla184& c : CasillasHoja184(hoja))
        textos.insert(c.casilla, cmp_[c.casilla]->text());
    return textos;
}

// An amount box shows red when ImporteNegativo184 finds its text negative, dark grey otherwise.
void ImpresosPan184::pintarImporte(QLineEdit* caja) {
    const Casilla184* c = BuscarCasilla184(caja->property("casilla").toInt());
    if (!c || !c->esImporte())
        return;
    QPalette paleta = caja->palette();
    paleta.setColor(QPalette::Text, ImporteNegativo184(caja->text()) ? QColor(255, 0, 0)
                                                                      : QColor(0x40, 0x40, 0x40));
    caja->setPalette(paleta);
}

// Recomputes the one box this box feeds (CalculadaPor184 returns a negative number when there is
// none) from the texts of the page that holds the computed box, and writes it whole.
void ImpresosPan184::recalcular(int casilla) {
    pintarImporte(cmp_[casilla]);
    if (llenando_)
        return;
    const int calculada = CalculadaPor184(casilla);
    if (calculada < 0)
        return;
    const int hoja = BuscarCasilla184(calculada)->hoja;
    for (const CasillaCalculada184& c : CasillasCalculadas184())
        if (c.casilla == calculada)
            PonerTextoEntero(cmp_[calculada], CalcularCasilla184(c, TextosHoja(hoja)));
}

void ImpresosPan184::enfocarPrimera() {
    QLineEdit* primera = cmp_[PrimeraCasilla184(hoja_)];
    // Focus is moved only to a box that can take it.
    if (primera->isEnabled() && primera->isVisible())
        primera->setFocus();
}

void ImpresosPan184::enfocarUltima() {
    // ultimaCasilla_ is the box last focused, set on every focus-in.
    QLineEdit* ultima = cmp_[ultimaCasilla_];
    if (ultima->isEnabled() && ultima->isVisible())
        ultima->setFocus();
    else
        enfocarPrimera();
}

void ImpresosPan184::OpBuscar(int casilla) {
    QLineEdit* caja = cmp_[casilla];
    const bool pais = std::find(std::begin(kCasillasPais), std::end(kCasillasPais), casilla) !=
                      std::end(kCasillasPais);
    // The list dialogs leave their choice in ResultadoTabla; cleared before and after, a cancelled
    // list writes nothing.
    ResultadoTabla.clear();
    // What the look-up writes, box by box: written as any chosen value is, it marks the return
    // changed where it changes what a box shows.
    QList<std::pair<QLineEdit*, QString>> elegidos;
    if (pais) {
        TipoPAIS lista(this);
        PonerTag(&lista, QStringLiteral("184"));
        lista.exec();
        elegidos = {{caja, ResultadoTabla}};
    } else if (casilla == 5 || casilla == 23) {
        TipoMUNI lista(this);
        lista.setProperty("Parametros", caja->text());
        lista.exec();
        elegidos = {{caja, ResultadoTabla.section(u';', 1, 1)},
                    {cmp_[casilla + 1], ResultadoTabla.section(u';', 2, 2)}};
    } else if (casilla == 174) {
        TipoPROV lista(this);
        lista.setProperty("Parametros", caja->text());
        lista.exec();
        elegidos = {{caja, ResultadoTabla.section(u';', 0, 0)}};
    } else if (casilla == 62 || casilla == 76) {
        // The epigraphs of the group of the activity-type box just before.
        TipoEPIGRAFE lista(this);
        PonerTag(&lista, QStringLiteral("184"));
        lista.setProperty("Parametros",
                          QString::number(GrupoActividad184(cmp_[casilla - 1]->text())));
        lista.exec();
        elegidos = {{caja, ResultadoTabla}};
    } else {
        return;
    }
    // PonerValorElegido returns true when the value changed what the box showed.
    if (!ResultadoTabla.isEmpty())
        for (const auto& [destino, valor] : elegidos)
            if (PonerValorElegido(destino, valor))
                cambiado_ = true;
    ResultadoTabla.clear();
}

bool ImpresosPan184::eventFilter(QObject* objeto, QEvent* evento) {
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    // Keys on an editable box are handled entirely by teclaEnCasilla, whose return value decides
    // whether Qt still handles the key.
    if (caja && evento->type() == QEvent::KeyPress && !caja->isReadOnly())
        return teclaEnCasilla(caja, static_cast<QKeyEvent*>(evento));
    // The NIF check runs however the user leaves the box: a click, Tab, an Alt letter (Enter
    // runs it on its key, and the save on the box still focused).
    if (evento->type() == QEvent::FocusOut && caja) {
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon == Qt::MouseFocusReason || razon == Qt::TabFocusReason ||
            razon == Qt::BacktabFocusReason || razon == Qt::ShortcutFocusReason)
            comprobarNif(caja);
        // Leaving for another window or a popup, such as a question, neither formats the box nor
        // rejects its number.
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
            salirCasilla(caja, razon);
    }
    if (evento->type() == QEvent::FocusIn) {
        if (auto* caja = qobject_cast<QLineEdit*>(objeto)) {
            ultimaCasilla_ = caja->property("casilla").toInt();
            // The help line follows the focused box.
            lbAyuda_->setText(ListaDeAyuda184(ultimaCasilla_).trimmed());
            const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
            // Typed without thousands points; back from a question the text stays as it is.
            if (!caja->isReadOnly() && razon != Qt::ActiveWindowFocusReason &&
                razon != Qt::PopupFocusReason)
                FormatearCampo(caja, false);
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Returns true to swallow the key and false to let the line edit handle it.
bool ImpresosPan184::teclaEnCasilla(QLineEdit* caja, QKeyEvent* evento) {
    const int casilla = caja->property("casilla").toInt();
    const Casilla184& c = *BuscarCasilla184(casilla);
    Qt::KeyboardModifiers estado = evento->modifiers() & ~Qt::KeypadModifier;
    // Tab moves as Enter does, NIF check included; left to the character filter below, the
    // amount, whole-number, telephone and check-mark boxes would drop it as a typed character.
    int tecla = TeclaDelTabulador(evento->key(), estado);
    // When the Tab translation changed the key, the modifiers are cleared so the translated key is
    // treated as unmodified.
    if (tecla != evento->key())
        estado = Qt::NoModifier;
    // Ctrl+L opens the box's look-up list.
    if (tecla == Qt::Key_L && estado == Qt::ControlModifier) {
        OpBuscar(casilla);
        return true;
    }
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
        comprobarNif(caja);
    // F4 opens the calculator only for boxes with the letter n, N, D or S (the second argument is
    // true for D and S); the key is swallowed for every box.
    if (tecla == Qt::Key_F4) {
        const QChar letra = c.letra();
        if (letra == u'n' || letra == u'N' || letra == u'D' || letra == u'S') {
            const QString antes = caja->text();
            CalculadoraCampo(caja, letra == u'D' || letra == u'S');
            if (caja->text() != antes)
                cambiado_ = true;
        }
        return true;
    }
    // Esc goes through close(), so the question about unsaved changes is asked.
    if (tecla == Qt::Key_Escape && estado == Qt::NoModifier) {
        close();
        return true;
    }
    const bool mueve = tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down ||
                       tecla == Qt::Key_Up;
    // Enter, Down and Up without Shift, Ctrl or Alt check the share before the focus moves; a
    // failure keeps the focus in the box with its text selected.
    if (mueve && !(estado & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        // A share over 100 % is named as it is left, not first when the page is saved.
        if (const QString fallo = PorcentajeFuera184(casilla, caja->text()); !fallo.isEmpty()) {
            Dialogos::Informacion(fallo);
            caja->setFocus(Qt::OtherFocusReason);
            caja->selectAll();
            return true;
        }
    }
    TeclasNavegacion(tecla, estado, caja);
    // A key left at 0 after the navigation step is swallowed.
    if (tecla == 0)
        return true;
    const QString texto = evento->text();
    // Keys without text, and Ctrl or Alt combinations, are left to Qt.
    if (texto.isEmpty() || (estado & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    QChar caracter = texto.front();
    // A box showing "X" with "x" typed gets a blank, a blank with a blank typed gets "X", and a
    // blank with "x" typed gets "X"; any other character is swallowed, while backspace goes on to
    // the filter below.
    if (EnLista(kCasillasMarca, casilla) && caracter != QChar(8)) {
        // A check mark: a blank or "X", typed again on itself, toggles.
        const QChar marca = caracter.toUpper();
        if (marca == u'X' || marca == u' ') {
            const QChar primero = caja->text().isEmpty() ? QChar(u' ') : caja->text().front();
            caja->setText(primero != marca ? QString(marca)
                                            : (marca == u'X' ? QStringLiteral(" ")
                                                             : QStringLiteral("X")));
            cambiado_ = true;
        }
        return true;
    }
    // The telephone takes its digits as they are typed: the blanks and signs written between
    // them would fill its nine places before the last digits.
    if (casilla == kCasillaTelefono && CifrasTelefono(QString(caracter)).isEmpty())
        return true;
    const QString antes = caja->text();
    // What the filter leaves in caracter decides the rest: null swallows the key, a different
    // character is inserted in place of the typed one, and the same one is left to the line edit.
    FiltrarTeclaCampo(caja, caracter, QString::fromLatin1(c.formato));
    if (caja->text() != antes)
        cambiado_ = true;
    if (caracter.isNull())
        return true;
    if (caracter != texto.front()) {
        caja->insert(caracter);
        cambiado_ = true;
        return true;
    }
    return false;
}

// A record started with "Nuevo" and left unsaved leaves nothing behind.
void ImpresosPan184::descartarNuevo() {
    cambiado_ = false;
    // Unsaved typing is dropped in every case; with a new record, the stored row at the kept
    // position is shown again.
    if (!nuevo_)
        return;
    nuevo_ = false;
    if (hoja_ > 0)
        hojaNPresentar(hoja_, posicion_[hoja_]);
}

// ---------------------------------------------------------------------------------------------
// Buttons

bool ImpresosPan184::preguntarGrabar(const QString& titulo) {
    // True when there is nothing to save or the save passed; false when the user declined or the
    // save failed.
    if (!cambiado_)
        return true;
    if (Pregunta(kGrabarCambios, titulo))
        return OpGrabar();
    return false;
}

void ImpresosPan184::pulsar(int boton) {
    // Before a code is chosen, only "SALIR" works.
    if (codigo_.isEmpty() && boton != 0)
        return;
    // Every button except save and delete asks to save first; declining leaves "Nuevo" without
    // effect, and for the other buttons it drops an unsaved new record and goes on.
    if (boton != 7 && boton != 8 && cambiado_) {
        if (Pregunta(kGrabarCambios, QStringLiteral("Grabar cambios"))) {
            if (!OpGrabar())
                return;
        } else if (boton == 6) {
            return;
        } else {
            descartarNuevo();
        }
    }
    switch (boton) {
    case 0:
        close();
        break;
    case 1:
        OpCambioCodigo(false);
        break;
    case 2:
    case 3:
        OpCambiarDeHoja(boton == 3);
        break;
    case 4:
        OpImportar();
        break;
    case 5:
        OpImprimir();
        break;
    case 6:
        OpNuevo();
        break;
    case 7:
        // A short "Actualizando" notice appears under the save button while the save runs.
        mostrarActualizando();
        if (OpGrabar())
            enfocarUltima();
        break;
    case 8:
        OpEliminar();
        break;
    default:
        break;
    }
}

void ImpresosPan184::OpCambiarDeHoja(bool siguiente) {
    // Moves one record either way, clamped by hojaNPresentar; on the cover only the focus moves.
    if (hoja_ > 0)
        hojaNPresentar(hoja_, posicion_[hoja_] + (siguiente ? 1 : -1));
    enfocarUltima();
    cambiado_ = false;
}

// A box left: a number it cannot read is named as the focus goes on to another box (a button's
// click leaves it to the save), and what it holds is shown with its thousands points.
void ImpresosPan184::salirCasilla(QLineEdit* caja, Qt::FocusReason razon) {
    // Filling the page and read-only boxes are skipped.
    if (llenando_ || caja->isReadOnly())
        return;
    // The focus is going to another box when it moved by Tab or Shift+Tab, or when a line edit now
    // holds it.
    const bool aOtraCasilla = razon == Qt::TabFocusReason || razon == Qt::BacktabFocusReason ||
                              qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (aOtraCasilla && RechazarCampo(caja))
        return;
    const QString antes = caja->text();
    FormatearCampo(caja, true);
    pintarImporte(caja);
    // A box whose formatting changed its text feeds its computed box again.
    if (caja->text() != antes)
        recalcular(caja->property("casilla").toInt());
}

void ImpresosPan184::comprobarNif(QLineEdit* caja) {
    const QVariant casilla = caja->property("casilla");
    const int numero = casilla.toInt();
    // Checks only a NIF box of this window with text in it, and only while the page is not being
    // filled.
    if (llenando_ || !casilla.isValid() || numero < 0 || numero >= kCasillas184 ||
        cmp_[numero] != caja || caja->isReadOnly() ||
        !EnLista(kCasillasNif, numero) || caja->text().trimmed().isEmpty())
        return;
    const QString antes = caja->text();
    // A NIF rewritten by the check counts as a change.
    if (ValidarNif(caja) != antes)
        cambiado_ = true;
}

// Saves the shown page in a fixed order: NIF check, readable numbers, then the page's checks,
// whose first failure is focused; the cover is saved alone, and rows go through a transaction.
bool ImpresosPan184::OpGrabar() {
    if (hoja_ < 0)
        return false;
    // A NIF box never left is checked as Enter would.
    if (auto* caja = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        comprobarNif(caja);
    // A box whose number cannot be read is named first, never stored as another number.
    QList<QLineEdit*> cajas;
    for (const Casilla184& c : CasillasHoja184(hoja_))
        cajas.append(cmp_[c.casilla]);
    if (!ComprobarCampos(cajas))
        return false;
    const Textos184 textos = TextosHoja(hoja_);
    const QList<Fallo184> fallos = ValidarHoja184(hoja_, textos);
    if (!fallos.isEmpty()) {
        lbInfo_->setText(TextoValidaciones184(fallos));
        lbInfo_->show();
        QLineEdit* caja = cmp_[fallos.first().casilla];
        if (caja->isEnabled() && caja->isVisible())
            caja->setFocus();
        return false;
    }
    lbInfo_->hide();
    if (hoja_ == 0) {
        const bool hecho = ConReintento(kVentana, QStringLiteral("Hoja0_Guardar()"), QString(), [&] {
            GuardarCaratula184(DbDatos, codigo_, FilaDeTextos184(0, textos));
        });
        if (hecho)
            cambiado_ = false;
        return hecho;
    }
    // Counter 0 for a new record or a page without rows, otherwise the shown row's counter.
    const long anterior = nuevo_ || filas_[hoja_].isEmpty() ? 0 : contador_;
    const auto guardado =
        ConReintento(kVentana, QStringLiteral("HojaN_Guardar()"), QString(), [&] {
            return EnTransaccion(Espacio(), [&] {
                const long c = GuardarFila184(DbDatos, hoja_, codigo_,
                                              FilaDeTextos184(hoja_, textos, anterior));
                // A non-zero counter means the row was stored; only then is the cover written if
                // it is missing, and page 3 updates the member count, inside the same transaction.
                if (c != 0) {
                    GuardarCaratulaSiFalta184(DbDatos, codigo_, Hoy());
                    if (hoja_ == 3)
                        GuardarNumeroSocios184(DbDatos, codigo_);
                }
                return c;
            });
        });
    if (!guardado)
        return false;
    if (*guardado == 0) {
        // Another program deleted the record meanwhile: what was typed stays to be saved again.
        Dialogos::Mensaje(QStringLiteral("No se ha grabado nada: el registro ya no existe."),
                          Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion,
                          QStringLiteral("Grabar"));
        return false;
    }
    contador_ = *guardado;
    nuevo_ = false;
    // Rows are read again and the position moves to the saved counter, so a new row is shown
    // wherever it falls in the page.
    leerFilas(hoja_);
    for (int i = 0; i < filas_[hoja_].size(); ++i)
        if (filas_[hoja_][i].contador == contador_)
            posicion_[hoja_] = i;
    mostrarPosicion(hoja_);
    habilitarBotones();
    cambiado_ = false;
    return true;
}

void ImpresosPan184::OpNuevo() {
    // Only pages 1 to 3 that already have rows; an empty page already shows a new record.
    if (hoja_ < 1 || filas_[hoja_].isEmpty())
        return;
    // Nothing is stored until the record passes the checks and is saved.
    nuevo_ = true;
    contador_ = 0;
    mostrarTextos(hoja_, TextosIniciales184(hoja_, Hoy()));
    mostrarPosicion(hoja_);
    habilitarBotones();
    pcWin_->verticalScrollBar()->setValue(0);
    enfocarPrimera();
    // Set so that leaving the new record asks to save, even when nothing was typed.
    cambiado_ = true;
}

void ImpresosPan184::OpEliminar() {
    // On the cover, the whole declaration is deleted after a question that defaults to "No", and
    // the code chooser opens again; cancelling the chooser closes the window.
    if (hoja_ == 0) {
        if (!Pregunta(QStringLiteral("¿Desea eliminar TODOS los datos de este modelo?"),
                      QStringLiteral("Eliminar todo el modelo"), Dialogos::Defecto::Segundo)) {
            enfocarUltima();
            return;
        }
        if (!ConReintento(kVentana, QStringLiteral("Hoja0_Eliminar()"), QString(),
                          [&] { EliminarDeclaracion184(DbDatos, codigo_); }))
            return;
        cambiado_ = false;
        for (auto& filas : filas_)
            filas.clear();
        mostrarTextos(0, TextosIniciales184(0, Hoy()));
        OpCambioCodigo(true);
        return;
    }
    if (!Pregunta(QStringLiteral("¿Desea eliminar los datos de esta hoja?"),
                  QStringLiteral("Eliminar"), Dialogos::Defecto::Segundo)) {
        enfocarUltima();
        return;
    }
    // A new unsaved record is only dropped; nothing stored is touched.
    if (nuevo_) {
        descartarNuevo();
        enfocarPrimera();
        return;
    }
    if (!filas_[hoja_].isEmpty()) {
        const int hoja = hoja_;
        const auto borrado =
            ConReintento(kVentana, QStringLiteral("HojaN_Eliminar()"), QString(), [&] {
                const bool b = EliminarFila184(DbDatos, hoja, codigo_, contador_);
                // Page 3 recounts its members within the same retry.
                if (hoja == 3)
                    GuardarNumeroSocios184(DbDatos, codigo_);
                return b;
            });
        if (!borrado || !*borrado)
            return;
        // Rows are read again and the same position is shown, clamped, so the next row takes the
        // deleted one's place, or the last row does when the deleted one was last.
        leerFilas(hoja_);
    }
    hojaNPresentar(hoja_, posicion_[hoja_]);
    cambiado_ = false;
    enfocarPrimera();
}

void ImpresosPan184::OpImportar() {
    // Nothing is reread when the user declined or the import did not end.
    if (!ImportarConPregunta184(DbDatos, codigo_))
        return;
    // After the import, every page starts again at its first row, and the current page, or the
    // cover when none was shown, is presented again.
    for (int hoja = 1; hoja < kHojas184; ++hoja) {
        posicion_[hoja] = 0;
        leerFilas(hoja);
    }
    const int hoja = std::max(hoja_, 0);
    hoja_ = -1;
    hojaPresentar(hoja);
}

// The print window gets the taxpayer's record, the code, the folders and today's date;
// GrabarModelo184 writes the electronic file and OpImprimirBorrador184 prints the draft.
void ImpresosPan184::OpImprimir() {
    PunteroEspera espera;
    const RegistroRecordset contribuyente(RsContribuyentes);
    ContextoImprimir contexto;
    contexto.entorno.contribuyente = &contribuyente;
    contexto.entorno.codigo = codigo_;
    contexto.entorno.general = DbGeneral;
    contexto.entorno.carpetaDisenos = CarpetaAnyo();
    contexto.entorno.carpetaTrabajo = DirectorioTemporal();
    contexto.entorno.hoy = Hoy();
    contexto.situarContribuyente = [](const QString& codigo) { return SituarContribuyente(codigo); };
    contexto.telematico = GrabarModelo184;
    contexto.borrador = [this](int) { OpImprimirBorrador184(); };
    Imprimir ventana(std::move(contexto), u'E' + codigo_,
                     QStringLiteral("A,184,E,") + QString::number(hoja_), QString(), this);
    ventana.exec();
}

void ImpresosPan184::OpImprimirBorrador184() {
    const auto r = Dialogos::Mensaje(
        QStringLiteral("\rPulse <Sí> para imprimir todas las hojas.\r\r"
                       "Pulse <No> para imprimir sólo la hoja actual.\r\r"),
        Dialogos::Botones::SiNoCancelar + Dialogos::Icono::Pregunta + Dialogos::Defecto::Segundo,
        QStringLiteral("Imprimir borrador"));
    // "Sí" prints every page from the stored declaration, "No" only the current page, and
    // "Cancelar" nothing.
    if (r == Dialogos::Respuesta::Cancelar)
        return;
    // The stored rows and the boxes on screen: the window's boxes are not refilled.
    PantallaBorrador184 pantalla;
    pantalla.hoja = hoja_;
    pantalla.textos = TextosHoja(hoja_);
    // Counter 0 for a new record or a page without rows, as the save would treat them.
    pantalla.contador = hoja_ > 0 && !nuevo_ && !filas_[hoja_].isEmpty() ? contador_ : 0;
    pantalla.posicion = hoja_ > 0 ? lbHoja_[hoja_]->text() : QString();
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(QStringLiteral("Modelo 184"));
    try {
        Declaracion184 declaracion;
        if (r == Dialogos::Respuesta::Si)
            declaracion = DeclaracionMostrada184(DbDatos, codigo_, Hoy());
        const QList<HojaBorrador184> hojas =
            HojasBorrador184(declaracion, pantalla, r == Dialogos::Respuesta::Si, Hoy());
        if (!Informes::ElegirDestinoImpresion(impresora, QStringLiteral("Imprimir borrador"),
                                              int(hojas.size())))
            return;
        PunteroEspera espera;
        Informes::PintarEnDestino(impresora, [&](QPagedPaintDevice& destino) {
            PintarBorrador184(destino, hojas);
        });
    } catch (const ErrorSistema& e) {
        TratarError(kVentana, QStringLiteral("OpImprimirBorrador184_Todas()"), e);
        return;
    }
    // The notice names the PDF file when printing to PDF, and the printer otherwise.
    const QString destino = Informes::ImprimeEnPdf(impresora) ? impresora.outputFileName()
                                                              : impresora.printerName();
    Dialogos::Mensaje(QStringLiteral("El borrador ha sido enviado a la impresora '") + destino +
                          QStringLiteral("'."),
                      Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                      QStringLiteral("  Final de la impresión"));
}

void ImpresosPan184::mostrarActualizando() {
    const QPoint debajo = cmOp_[7]->geometry().bottomLeft() + QPoint(0, 6);
    pcInfo_->adjustSize();
    pcInfo_->move(debajo);
    pcInfo_->raise();
    pcInfo_->show();
    // The notice hides itself after 400 ms.
    QTimer::singleShot(400, pcInfo_, &QWidget::hide);
}

void ImpresosPan184::closeEvent(QCloseEvent* evento) {
    // "Sí" saves first; "Cancelar" or a failed save keeps the window open, and "No" drops the
    // changes.
    if (cambiado_) {
        const auto r = Dialogos::Mensaje(
            QStringLiteral("¿Desea grabar los cambios realizados antes de salir?"),
            Dialogos::Botones::SiNoCancelar + Dialogos::Icono::Pregunta, QStringLiteral("Salir"));
        if (r == Dialogos::Respuesta::Cancelar || (r == Dialogos::Respuesta::Si && !OpGrabar())) {
            evento->ignore();
            return;
        }
        cambiado_ = false;
    }
    // The dialog's own close handling rejects it: past the question, it goes.
    cerrando_ = true;
    QDialog::closeEvent(evento);
    cerrando_ = false;
}

void ImpresosPan184::reject() {
    // A dialog's Esc rejects it without a close event, which would skip the question above.
    if (cerrando_)
        QDialog::reject();
    else
        close();
}

// Registers the form's import loader and opens a modal form window each time the option runs under
// kVentana.
void RegistrarModelo184() {
    // The members' notices (form 008) and the form window's model 184 import.
    ServiciosDeImpreso().cargarValImportar = CargarValImportar184;
    Opciones::Registrar(kVentana, [](const Apertura&) {
        PunteroEspera espera;
        ImpresosPan184 ventana;
        ventana.exec();
    });
}
