#include "entries/generador_ventana.h"

#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/campos_entrada.h"
#include "core/contribuyente_actual.h"
#include "core/capa_campo.h"
#include "core/filtro_campo.h"
#include "core/globales.h"
#include "core/opciones.h"
#include "core/propiedades_control.h"
#include "core/tratar_error.h"
#include "entries/buscar_actividad.h"
#include "entries/campos_movimiento.h"
#include "maintenance/brw_llamada.h"
#include "maintenance/conversion_campo.h"
#include "maintenance/formato_campo.h"
#include "maintenance/seleccion_comun.h"
#include "platform/error_sistema.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

using G = VentanaGenerador;

constexpr unsigned kDiario = 1, kPeriodico = 2, kAmortizacion = 4, kTodas = 7;

constexpr unsigned Bit(Generador g) {
    return g == Generador::Diario ? kDiario : g == Generador::Periodico ? kPeriodico : kAmortizacion;
}

// The fields of the three generators by number, with the windows that have each; a field that
// differs from window to window has one row for each.
struct FilaCampoGenerador {
    int n;
    unsigned ventanas;
    DefCampoGenerador def;
};
constexpr FilaCampoGenerador kCamposGenerador[] = {
    {G::Codigo, kTodas, {"Codigo", "A09", "", 0, "Código"}},
    {G::Nom, kTodas, {"", "A50", "", 0, ""}},
    {G::TipoActividad, kTodas, {"TipoActividad", "LA1", "ACTIVIDAD", 3, "Actividad"}},
    {G::DesActividad, kTodas, {"", "A50", "", 0, ""}},
    {G::FechaI, kDiario, {"FechaI", "F05", "", 0, "Fecha Inicio"}},
    {G::Dia, kPeriodico, {"Dias", "N02", "", 0, "Día"}},
    {G::FechaF, kDiario, {"FechaF", "F05", "", 0, "Fecha Final"}},
    {G::NumConcepto, kTodas, {"NumConcepto", "N02", "", 0, "Concepto"}},
    {G::Concepto, kTodas, {"Concepto", "A15", "", 0, ""}},
    // The comment column of an entry holds 40 characters.
    {G::Descripcion, kDiario | kPeriodico, {"Descripcion", "A40", "", 0, "Descripción"}},
    {G::Nif, kDiario | kPeriodico, {"NifClienteProveedor", "A09", "", 0, "N.I.F."}},
    {G::NombreCliPro, kDiario | kPeriodico, {"", "A50", "", 0, ""}},
    {G::Importe_, kDiario | kPeriodico, {"Importe", "D1302", "", 0, "Importe"}},
    {G::PorcentajeIva, kDiario | kPeriodico, {"PorcentajeIva", "D0202", "", 0, "% IVA"}},
    {G::PorcentajeRec, kDiario | kPeriodico, {"PorcentajeRec", "D0202", "", 0, "% Recar."}},
    {G::ClaseMov, kDiario, {"ClaseMov", "LA1", "CLASEMOV", 15, "Clase "}},
    {G::ClaseMov, kPeriodico, {"ClaseMov", "LA1", "CLASEMOV", 15, "Clase"}},
    {G::RegimenIva, kDiario | kPeriodico, {"RegimenIva", "LA1", "REGIMEN", 5, "Régimen"}},
    {G::RegimenIva, kAmortizacion, {"RegimenIva", "LA1", "REGIMEN", 5, "Régimen IVA"}},
    {G::Retencion, kPeriodico, {"Retencion", "D1302", "", 0, "Retención"}},
};

// A place in a group kept for the window's own controls, numbered from kPropia.
constexpr int kPropia = 100;

// The groups of fields of each window, top to bottom, each a list of rows; the tab order
// follows them.
struct GrupoGenerador {
    const char* titulo;
    std::vector<std::vector<int>> filas;
};
const std::vector<GrupoGenerador>& Grupos(Generador g) {
    static const std::vector<GrupoGenerador> diario = {
        {"&Datos Identificativos", {{G::Codigo, G::Nom}, {G::TipoActividad, G::DesActividad}}},
        {"Datos Generación",
         {{G::FechaI, G::FechaF},
          {G::NumConcepto, G::Concepto},
          {G::Descripcion},
          {G::Importe_, G::PorcentajeIva, G::PorcentajeRec},
          {G::ClaseMov, G::RegimenIva}}},
        {"Cliente / Proveedor", {{G::Nif, G::NombreCliPro}}},
    };
    // The options come first: Enter on them goes to the concept. The day and the months close
    // the group, so that Enter through the fields reaches the day too.
    static const std::vector<GrupoGenerador> periodico = {
        diario[0],
        {"Datos Generación",
         {{kPropia},
          {G::NumConcepto, G::Concepto},
          {G::Descripcion},
          {G::Importe_, G::Retencion, G::PorcentajeIva, G::PorcentajeRec},
          {G::ClaseMov, G::RegimenIva},
          {G::Dia},
          {kPropia + 1}}},
        diario[2],
    };
    static const std::vector<GrupoGenerador> amortizacion = {
        diario[0],
        {"Datos del movimiento", {{G::NumConcepto, G::Concepto}, {G::RegimenIva}}},
    };
    return g == Generador::Diario ? diario : g == Generador::Periodico ? periodico : amortizacion;
}

// The look-up button that stands beside a field, -1 for none.
int ImBrwDe(int campo) {
    return campo == G::Codigo ? 0 : campo == G::Nif ? 1 : campo == G::NumConcepto ? 2 : -1;
}

QString TagGenerador(const DefCampoGenerador& d) {
    const QString formato = QString::fromLatin1(d.formato).leftJustified(5, u' ');
    if (!*d.lista)
        return formato + u'@';
    return formato + QStringLiteral("****") + QString::number(d.filas).rightJustified(2, u'0') +
           AsignaListaMov(QString::fromLatin1(d.lista));
}

// A short field is as wide as its longest text; a long one takes what its row leaves.
void FijarAncho(QLineEdit* campo, const DefCampoGenerador& d) {
    const QFontMetrics letra = campo->fontMetrics();
    const int relleno = 16;
    if (*d.lista) {
        const QStringList p = AsignaListaMov(QString::fromLatin1(d.lista)).split(u'|');
        int ancho = 0;
        for (qsizetype k = 0; k < p.size(); k += 2)
            ancho = std::max(ancho, letra.horizontalAdvance(p[k]));
        campo->setFixedWidth(ancho + relleno);
        return;
    }
    const int largo = LongitudMaxima(QString::fromLatin1(d.formato)).value_or(0);
    if (largo > 0 && largo <= 16)
        campo->setFixedWidth(letra.horizontalAdvance(QString(largo + 1, u'0')) + relleno);
}

bool SinMods(const QKeyEvent* e) {
    return !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}
bool EsIntroGen(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

const DefCampoGenerador* CampoGenerador(Generador generador, int n) {
    for (const FilaCampoGenerador& f : kCamposGenerador)
        if (f.n == n && (f.ventanas & Bit(generador)))
            return &f.def;
    return nullptr;
}

VentanaGenerador::VentanaGenerador(Generador generador, const QString& nombre,
                                   const QString& titulo, const QStringList& botones,
                                   const QStringList& columnas, QWidget* padre)
    : QDialog(padre), generador_(generador), nombre_(nombre) {
    AjustarAPantalla(this);
    setObjectName(nombre);
    setWindowTitle(titulo);
    auto* raiz = new QVBoxLayout(this);
    for (int i = 0; i < kCampos; ++i) {
        auto* campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("Cmp(%1)").arg(i));
        campos_[i] = campo;
        const DefCampoGenerador* d = CampoGenerador(generador_, i);
        if (!d) {
            campo->hide();
            continue;
        }
        PonerTag(campo, TagGenerador(*d));
        if (!*d->lista)
            if (const int largo = LongitudMaxima(QString::fromLatin1(d->formato)).value_or(0); largo > 0)
                campo->setMaxLength(largo);
        if (!*d->columna) {
            // Filled by the window; the user never types in them.
            campo->setReadOnly(true);
            campo->setFocusPolicy(Qt::NoFocus);
        } else {
            FiltroCampo::Instalar(campo);
            campo->installEventFilter(this);
            FijarAncho(campo, *d);
        }
    }
    for (int k = 0; k < int(imBrw_.size()); ++k) {
        imBrw_[k] = CrearImBrw(this);
        imBrw_[k]->setObjectName(QStringLiteral("ImBrw(%1)").arg(k));
        QSizePolicy politica = imBrw_[k]->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        imBrw_[k]->setSizePolicy(politica);
        imBrw_[k]->hide();
    }
    ConectarGuardado(imBrw_[0], &QToolButton::clicked, this, [this] { consultar(Codigo); });
    ConectarGuardado(imBrw_[1], &QToolButton::clicked, this, [this] { consultar(Nif); });
    ConectarGuardado(imBrw_[2], &QToolButton::clicked, this, [this] { consultar(NumConcepto); });
    disponer(raiz);

    lsCmp_ = new QListWidget(this);
    lsCmp_->setObjectName(QStringLiteral("LsCmp"));
    lsCmp_->setFocusPolicy(Qt::ClickFocus);
    lsCmp_->hide();
    lsCmp_->installEventFilter(this);
    ConectarGuardado(lsCmp_, &QListWidget::itemDoubleClicked, this, [this] { elegirDeLista(); });
    // The open list follows its box's text however it came (a paste, a drop, an undo): Down
    // goes into it on the item the box shows.
    for (int i = 0; i < kCampos; ++i)
        if (campos_[i])
            ConectarGuardado(campos_[i], &QLineEdit::textChanged, this, [this, i] {
                if (lsCmp_->isVisible() && Tag(lsCmp_) == QString::number(i))
                    situarLista(i);
            });
    list1_ = new QListWidget(this);
    list1_->setObjectName(QStringLiteral("List1"));
    list1_->setFocusPolicy(Qt::ClickFocus);
    list1_->hide();
    list1_->installEventFilter(this);
    ConectarGuardado(list1_, &QListWidget::itemDoubleClicked, this, [this] { elegirConcepto(); });

    raiz->addWidget(new QLabel(QStringLiteral("MOVIMIENTOS  GENERADOS"), this));
    rejilla_ = new QTableWidget(this);
    rejilla_->setObjectName(QStringLiteral("DbGrid"));
    rejilla_->setColumnCount(int(columnas.size()));
    rejilla_->setHorizontalHeaderLabels(columnas);
    rejilla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rejilla_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rejilla_->verticalHeader()->setDefaultSectionSize(16);
    rejilla_->setEnabled(false);
    raiz->addWidget(rejilla_);

    auto* barra = new QHBoxLayout;
    raiz->addLayout(barra);
    for (int i = 0; i < botones.size(); ++i) {
        auto* b = new QPushButton(botones[i], this);
        b->setObjectName(QStringLiteral("CmOp(%1)").arg(i));
        b->setAutoDefault(false);
        ConectarGuardado(b, &QPushButton::clicked, this, [this, i] { pulsar(i); });
        barra->addWidget(b);
        botones_.append(b);
    }
}

// Each group of the window in its frame, each row its fields after their captions; a look-up
// button beside its field.
void VentanaGenerador::disponer(QVBoxLayout* raiz) {
    for (const GrupoGenerador& g : Grupos(generador_)) {
        auto* caja = new QGroupBox(QString::fromUtf8(g.titulo), this);
        // The group's access key goes to its first field, not to the one last left there.
        PonerTag(caja, QString::number(g.filas.front().front()));
        caja->installEventFilter(this);
        auto* dentro = new QVBoxLayout(caja);
        dentro->setSpacing(4);
        raiz->addWidget(caja);
        for (const std::vector<int>& indices : g.filas) {
            if (indices.front() >= kPropia) {
                propias_.append(new QGridLayout);
                dentro->addLayout(propias_.last());
                continue;
            }
            auto* fila = new QHBoxLayout;
            dentro->addLayout(fila);
            bool crece = false;
            for (int i : indices) {
                const DefCampoGenerador* d = CampoGenerador(generador_, i);
                if (*d->etiqueta) {
                    auto* rotulo = new QLabel(QString::fromUtf8(d->etiqueta), caja);
                    rotulo->setBuddy(campos_[i]);
                    fila->addWidget(rotulo);
                }
                fila->addWidget(campos_[i]);
                crece = crece || campos_[i]->maximumWidth() == QWIDGETSIZE_MAX;
                if (const int k = ImBrwDe(i); k >= 0) {
                    imBrw_[k]->setParent(caja);
                    fila->addWidget(imBrw_[k]);
                }
                fila->addSpacing(8);
            }
            if (!crece)
                fila->addStretch();
        }
    }
}

// The tab order is the order the controls are laid out in, the window's own ones included.
void VentanaGenerador::ordenarTabulacion() {
    QList<QWidget*> orden;
    std::function<void(QLayout*)> recorrer = [&](QLayout* l) {
        for (int k = 0; k < l->count(); ++k) {
            QLayoutItem* item = l->itemAt(k);
            if (QLayout* hijo = item->layout()) {
                recorrer(hijo);
            } else if (QWidget* w = item->widget()) {
                if (w->layout())
                    recorrer(w->layout());
                else if (w->focusPolicy() & Qt::TabFocus)
                    orden.append(w);
            }
        }
    };
    recorrer(layout());
    for (qsizetype k = 1; k < orden.size(); ++k)
        setTabOrder(orden[k - 1], orden[k]);
}

VentanaGenerador::~VentanaGenerador() {
    // The code shown when the window goes is the one proposed next time, even an empty one.
    try {
        GrabarUltimoCodigo(texto(Codigo).trimmed());
    } catch (...) {
    }
}

int VentanaGenerador::indiceDe(QObject* objeto) const {
    for (int i = 0; i < kCampos; ++i)
        if (campos_[i] == objeto)
            return i;
    return -1;
}

QString VentanaGenerador::texto(int i) const {
    return campos_[i]->text();
}

void VentanaGenerador::poner(int i, const QString& t) {
    campos_[i]->setText(t);
}

void VentanaGenerador::enfocar(int i) {
    if (campos_[i]->isEnabled())
        campos_[i]->setFocus(Qt::OtherFocusReason);
}

::Importe VentanaGenerador::importeDe(int i) const {
    return ImporteDe(texto(i));
}

void VentanaGenerador::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!primera_)
        return;
    primera_ = false;
    ordenarTabulacion();
    defectos();
    poner(Codigo, UltimoCodigo());
    botonGrabar(false);
    enfocar(Codigo);
    entrarCampo(Codigo);
}

void VentanaGenerador::botonGrabar(bool activo) {
    botones_[1]->setEnabled(activo);
}

bool VentanaGenerador::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::Shortcut && qobject_cast<QGroupBox*>(objeto)) {
        enfocar(Tag(static_cast<QWidget*>(objeto)).toInt());
        return true;
    }
    const int i = indiceDe(objeto);
    if (i >= 0) {
        if (evento->type() == QEvent::FocusIn) {
            entrarCampo(i);
        } else if (evento->type() == QEvent::FocusOut) {
            campos_[i]->setText(TextoFormateado(Tag(campos_[i]), texto(i), true));
            // Into its own pick list is no way out of the concept, nor is a message or another
            // window taking the focus; a button clicked runs the step itself, and the code starts
            // the window over.
            const auto razon = static_cast<QFocusEvent*>(evento)->reason();
            QWidget* destino = QApplication::focusWidget();
            const bool botonPulsado = razon == Qt::MouseFocusReason &&
                                      botones_.contains(qobject_cast<QPushButton*>(destino));
            if (isVisible() && destino != list1_ && destino != campos_[Codigo] && !botonPulsado &&
                razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) {
                if (i == NumConcepto)
                    confirmarConcepto(false);
                else if (i == Nif)
                    confirmarNif(false);
            }
        } else if (evento->type() == QEvent::KeyPress) {
            return teclaCampo(i, static_cast<QKeyEvent*>(evento));
        }
        return false;
    }
    if (evento->type() == QEvent::KeyPress && (objeto == lsCmp_ || objeto == list1_)) {
        auto* e = static_cast<QKeyEvent*>(evento);
        if (EsIntroGen(e)) {
            objeto == lsCmp_ ? elegirDeLista() : elegirConcepto();
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            // The field takes the focus back before the list goes, which it then shows again:
            // a list hidden with the focus would hand it to the next control of the window.
            enfocar(objeto == lsCmp_ ? Tag(lsCmp_).toInt() : int(NumConcepto));
            return true;
        }
    }
    if (evento->type() == QEvent::FocusOut && objeto == list1_ && !list1_->hasFocus() &&
        QApplication::focusWidget() != list1_)
        list1_->hide();
    return QDialog::eventFilter(objeto, evento);
}

void VentanaGenerador::situarLista(int i) {
    const auto hallados = lsCmp_->findItems(campos_[i]->text(), Qt::MatchExactly);
    lsCmp_->setCurrentRow(hallados.isEmpty() ? 0 : lsCmp_->row(hallados.first()));
}

void VentanaGenerador::entrarCampo(int i) {
    QLineEdit* campo = campos_[i];
    campo->setText(TextoFormateado(Tag(campo), campo->text(), false));
    campo->selectAll();
    lsCmp_->hide();
    // The field's own look-up button shows while it has the focus.
    for (int k = 0; k < int(imBrw_.size()); ++k)
        imBrw_[k]->setVisible(k == ImBrwDe(i));
    if (esLista(i)) {
        const DefCampoGenerador* d = CampoGenerador(generador_, i);
        lsCmp_->clear();
        const QStringList p = AsignaListaMov(QString::fromLatin1(d->lista)).split(u'|');
        for (int k = 0; k + 1 < p.size(); k += 2)
            lsCmp_->addItem(p[k]);
        situarLista(i);
        PonerTag(lsCmp_, QString::number(i));
        lsCmp_->move(campo->mapTo(this, QPoint(0, campo->height() + 1)));
        lsCmp_->resize(campo->width(), 20 * d->filas + 4);
        lsCmp_->show();
        lsCmp_->raise();
    }
    if (i == Codigo) {
        // Back on the code: the previous taxpayer's data and proposed rows go.
        resetear();
        vaciarRejilla(true);
        for (QPushButton* b : botones_)
            if (b != botones_[0])
                b->setEnabled(false);
        hayConceptos_ = false;
        nifConfirmado_.clear();
    }
    if (i == NumConcepto) {
        if (listaConceptosMov() > 0) {
            // Without a description field the first concept is proposed.
            if (!usado(Descripcion) && EnteroDe(texto(NumConcepto)) == 0)
                poner(NumConcepto, QString::number(list1_->item(0)->text().left(2).toInt()));
            list1_->move(campo->mapTo(this, QPoint(0, campo->height() + 1)));
            list1_->resize(campo->width() * 4, 20 * list1_->count() + 4);
            list1_->setCurrentRow(0);
            list1_->show();
            list1_->raise();
        } else {
            list1_->hide();
        }
    } else {
        list1_->hide();
    }
}

bool VentanaGenerador::esLista(int i) const {
    const DefCampoGenerador* d = CampoGenerador(generador_, i);
    return d && *d->lista;
}

// The look-up of the code, the NIF or the concept: Ctrl+L in the field or its button.
void VentanaGenerador::consultar(int i) {
    if (i == Codigo) {
        ElegirContribuyente(campos_[Codigo]);
    } else if (i == NumConcepto) {
        abrirLista1();
    } else if (i == Nif) {
        PeticionBrw p;
        p.nombre = QStringLiteral("CliProMov");
        p.codigo = texto(Codigo).trimmed();
        const RespuestaBrw r = LlamarBrw(p);
        if (r.campos.size() >= 2) {
            poner(Nif, r.campo(0));
            const auto cp = BuscarCliPro(DbDatos, texto(Codigo).trimmed(), texto(Nif),
                                         r.campo(1).toLongLong());
            poner(NombreCliPro, cp ? cp->datos[0] : QString());
            nifConfirmado_ = texto(Nif);
        }
    }
}

bool VentanaGenerador::teclaCampo(int i, QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool listaVisible = lsCmp_->isVisible();
    if (e->key() == Qt::Key_Down && !listaVisible && !list1_->isVisible() && SinMods(e))
        return pasoIntro(i);
    if (e->key() == Qt::Key_Delete && esLista(i))
        return true;
    if (ctrl && e->key() == Qt::Key_L) {
        consultar(i);
        return true;
    }
    if (e->key() == Qt::Key_Down && (listaVisible || list1_->isVisible())) {
        if (!listaVisible) {
            list1_->setFocus();
            return true;
        }
        // As in the entry window: into the list on the item after the one the box shows.
        lsCmp_->setFocus();
        if (lsCmp_->currentRow() + 1 < lsCmp_->count())
            lsCmp_->setCurrentRow(lsCmp_->currentRow() + 1);
        return true;
    }
    if (EsIntroGen(e) && SinMods(e))
        return pasoIntro(i);
    if (e->key() == Qt::Key_Escape && SinMods(e)) {
        pulsar(0);
        return true;
    }
    return false;
}

// The Enter step of a field; true when the key goes no further.
bool VentanaGenerador::pasoIntro(int i) {
    switch (i) {
    case Codigo: {
        const QString codigo = texto(Codigo).trimmed();
        if (codigo.isEmpty()) {
            QApplication::beep();
            return true;
        }
        if (!SituarContribuyente(codigo)) {
            Dialogos::Informacion(QStringLiteral("El código no existe."));
            return true;
        }
        conceptos_ = LeerConceptosMov(DbDatos, codigo);
        hayConceptos_ = true;
        QString nombre = RsContribuyentes.value(QStringLiteral("Apellido1")).toString() + u' ' +
                         RsContribuyentes.value(QStringLiteral("Apellido2")).toString();
        const QString pila = RsContribuyentes.value(QStringLiteral("Nombre")).toString();
        if (!pila.trimmed().isEmpty())
            nombre += QStringLiteral(", ") + pila;
        poner(Nom, nombre);
        contribuyenteConfirmado();
        campos_[TipoActividad]->setEnabled(true);
        poner(TipoActividad, QStringLiteral("Directa"));
        enfocar(TipoActividad);
        return true;
    }
    case TipoActividad:
        if (buscarActividades())
            abrirTrasActividad();
        return true;
    case NumConcepto:
        confirmarConcepto(true);
        return true;
    case Nif:
        confirmarNif(true);
        return true;
    default:
        if (intro(i))
            return true;
        focusNextChild();
        return true;
    }
}

bool VentanaGenerador::confirmarConcepto(bool siguiente) {
    if (!campos_[NumConcepto]->isEnabled())
        return true;
    const qint64 n = EnteroDe(texto(NumConcepto));
    const auto descripcion = [&](qint64 numero) {
        const ConceptoMov& c = conceptos_[numero - 1];
        return ladoIngreso() ? c.DescripcionIngreso : c.DescripcionGasto;
    };
    if (!siguiente) {
        // Left as it was shown (a concept 14 or 15 taken from the list among them): nothing to
        // do. Left empty: no concept, as a change of side leaves it.
        if (n >= 1 && n <= 15 && !texto(Concepto).isEmpty() && texto(Concepto) == descripcion(n))
            return true;
        if (texto(NumConcepto).trimmed().isEmpty()) {
            poner(Concepto, QString());
            return true;
        }
    }
    if (n < 1 || n > 13) {
        Dialogos::Informacion(
            QStringLiteral("El número de concepto ha de estar comprendido entre 1 y 13."));
        poner(NumConcepto, QStringLiteral("1"));
        enfocar(NumConcepto);
        return false;
    }
    poner(Concepto, descripcion(n));
    if (siguiente)
        focusNextChild();
    return true;
}

void VentanaGenerador::confirmarNif(bool siguiente) {
    if (siguiente || texto(Nif) != nifConfirmado_) {
        if (!texto(Nif).trimmed().isEmpty()) {
            const QString nif = ValidarNif(Cmp(Nif));
            const auto cp = BuscarCliPro(DbDatos, texto(Codigo).trimmed(), nif, 0);
            poner(NombreCliPro, cp ? cp->datos[0] : QString());
        } else {
            poner(NombreCliPro, QString());
        }
        nifConfirmado_ = texto(Nif);
    }
    if (siguiente)
        focusNextChild();
}

bool VentanaGenerador::pasosSalida() {
    if (usado(Nif) && campos_[Nif]->isEnabled())
        confirmarNif(false);
    return confirmarConcepto(false);
}

bool VentanaGenerador::buscarActividades() {
    const QString tipo = texto(TipoActividad);
    const auto elegida = BuscarActividadMov(this, tipo, texto(Codigo));
    if (!elegida)
        return false;
    const QString letra = tipo == u"Directa"      ? QStringLiteral("D")
                          : tipo == u"Mod.Empre." ? QStringLiteral("E")
                                                  : QStringLiteral("A");
    // The entries name the table the activity came from, whatever the field shows later.
    letraActividad_ = letra;
    PonerTag(campos_[DesActividad], QString::number(elegida->contador));
    poner(DesActividad, elegida->descripcion);
    poner(RegimenIva, TextoRegimenActividad(elegida->regimen));
    return true;
}

int VentanaGenerador::listaConceptosMov() {
    list1_->clear();
    const bool ingreso = ladoIngreso();
    for (int n = 0; n < 15; ++n) {
        const QString d = ingreso ? conceptos_[n].DescripcionIngreso : conceptos_[n].DescripcionGasto;
        if (!d.trimmed().isEmpty())
            list1_->addItem(QString::number(n + 1).rightJustified(2, u'0') + QStringLiteral("-  ") + d);
    }
    return list1_->count();
}

void VentanaGenerador::abrirLista1() {
    if (listaConceptosMov() == 0) {
        Dialogos::Informacion(QStringLiteral("No existen conceptos a presentar."));
        return;
    }
    QLineEdit* campo = campos_[Concepto];
    list1_->move(campo->mapTo(this, QPoint(0, campo->height() + 1)));
    list1_->resize(campo->width() * 2, 20 * list1_->count() + 4);
    list1_->setCurrentRow(0);
    list1_->show();
    list1_->raise();
    list1_->setFocus();
}

void VentanaGenerador::elegirConcepto() {
    QListWidgetItem* item = list1_->currentItem();
    if (!item)
        return;
    // Concepts 14 and 15 can be taken here, though not typed.
    poner(NumConcepto, QString::number(item->text().left(2).toInt()));
    poner(Concepto, item->text().mid(5));
    // The field entered hides the list.
    enfocar(usado(Descripcion) ? int(Descripcion) : int(RegimenIva));
}

void VentanaGenerador::elegirDeLista() {
    QListWidgetItem* item = lsCmp_->currentItem();
    const int i = Tag(lsCmp_).toInt();
    if (!item || i < 0 || i >= kCampos)
        return;
    poner(i, item->text());
    enfocar(i);
    if (i != TipoActividad)
        focusNextChild();
}

void VentanaGenerador::pulsar(int indice) {
    QPushButton* b = botones_.value(indice);
    if (!b || !b->isEnabled())
        return;
    const QString rotulo = b->text();
    // A button pressed by its Alt letter leaves no field: the steps of leaving run here.
    if (indice != 0 && !pasosSalida())
        return;
    // A text a field's format cannot read is named, never generated or stored as another value.
    if (indice != 0 && !ComprobarCampos(QList<QLineEdit*>(campos_.begin(), campos_.end())))
        return;
    if (indice == 0) {
        rejilla_->setEnabled(false);
        close();
    } else if (indice == 1) {
        if (datosGeneracion() != datosGenerados_) {
            Dialogos::Informacion(QStringLiteral(
                "Los datos han cambiado después de generar los movimientos.\rPulse Generar para "
                "proponerlos de nuevo antes de grabarlos."));
            return;
        }
        grabar();
    } else if (rotulo == u"&Generar") {
        if (validar())
            generar();
    } else {
        botonPropio(indice);
    }
}

LoteGenerado VentanaGenerador::lote(const QString& tipoIG, const QString& claseMov) const {
    LoteGenerado l;
    l.codigo = texto(Codigo).trimmed();
    l.tipoActividad = letraActividad_;
    l.numeroActividad = Tag(campos_[DesActividad]).toLongLong();
    l.tipoIG = tipoIG;
    l.numConcepto = EnteroDe(texto(NumConcepto));
    l.concepto = texto(Concepto).trimmed();
    l.claseMov = claseMov;
    l.regimenIva = codigoLista(RegimenIva, texto(RegimenIva));
    l.porcentajeIva = usado(PorcentajeIva) ? importeDe(PorcentajeIva) : ::Importe();
    l.porcentajeRecargo = usado(PorcentajeRec) ? importeDe(PorcentajeRec) : ::Importe();
    l.conceptos = conceptos_;
    // An exempt concept's entries carry no VAT, whatever rate the window shows.
    if (MarcasDe(l).iva == u"Ex")
        l.porcentajeIva = ::Importe();
    return l;
}

QStringList VentanaGenerador::datosGeneracion() const {
    // The activity as chosen, not as its field may show it after.
    QStringList datos = {letraActividad_, Tag(campos_[DesActividad]), texto(Concepto).trimmed()};
    for (int i = 0; i < kCampos; ++i) {
        const DefCampoGenerador* d = CampoGenerador(generador_, i);
        if (!d || !*d->columna || i == Codigo || i == TipoActividad)
            continue;
        const QChar letra = QChar::fromLatin1(d->formato[0]);
        const QString t = texto(i).trimmed();
        if (letra == u'D') {
            datos << importeDe(i).texto();
        } else if (letra == u'N') {
            datos << QString::number(EnteroDe(t));
        } else if (letra == u'F') {
            const std::optional<QDate> f = FechaDe2016(t);
            datos << (f ? f->toString(Qt::ISODate) : t);
        } else {
            datos << t;
        }
    }
    return datos + datosPropios();
}

QString VentanaGenerador::codigoLista(int campo, const QString& texto) const {
    const DefCampoGenerador* d = CampoGenerador(generador_, campo);
    const QStringList p = AsignaListaMov(QString::fromLatin1(d ? d->lista : "")).split(u'|');
    for (int k = 0; k + 1 < p.size(); k += 2)
        if (p[k] == texto)
            return p[k + 1];
    return {};
}

bool VentanaGenerador::grabarLote(const LoteGenerado& l, const QVector<MovimientoGenerado>& movs,
                                  const QString& nombreGrabado) {
    // The whole batch is one transaction: a failure leaves none of it, so trying again never
    // stores a row twice.
    const bool hecho = ConReintento(QString(), nombreGrabado, QString(), [&] {
        GrabarGenerados(DbDatos, l, movs);
    });
    if (!hecho)
        return false;
    vaciarRejilla(true);
    botonGrabar(false);
    return true;
}

void VentanaGenerador::mostrarFilas(const QVector<QStringList>& filas) {
    rejilla_->setRowCount(int(filas.size()));
    for (int f = 0; f < filas.size(); ++f)
        for (int c = 0; c < rejilla_->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(filas[f].value(c));
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            rejilla_->setItem(f, c, item);
        }
    rejilla_->setEnabled(true);
    botonGrabar(true);
    datosGenerados_ = datosGeneracion();
}

void VentanaGenerador::vaciarRejilla(bool enBlanco) {
    datosGenerados_.clear();
    rejilla_->clearContents();
    if (enBlanco)
        rejilla_->setRowCount(1);
    rejilla_->setEnabled(false);
}

#include "entries/generador_amortizacion.h"
#include "entries/generador_diario.h"
#include "entries/generador_periodico.h"

void RegistrarGeneradores() {
    Opciones::Registrar(QStringLiteral("MovDiariosIng"), [](const Apertura&) {
        MovDiariosIng ventana;
        ventana.exec();
    });
    Opciones::Registrar(QStringLiteral("MovPeriodicos"), [](const Apertura&) {
        MovPeriodicos ventana;
        ventana.exec();
    });
    Opciones::Registrar(QStringLiteral("MovAmortizacion"), [](const Apertura&) {
        MovAmortizacion ventana;
        ventana.exec();
    });
}
