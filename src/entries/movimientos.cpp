#include "entries/movimientos.h"

#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/campos_entrada.h"
#include "core/contribuyente_actual.h"
#include "core/capa_campo.h"
#include "core/filtro_campo.h"
#include "core/globales.h"
#include "core/opciones.h"
#include "core/principal.h"
#include "core/propiedades_control.h"
#include "core/tratar_error.h"
#include "entries/acumulacion.h"
#include "entries/buscar_actividad.h"
#include "entries/calcula_iva.h"
#include "entries/defectos_movimiento.h"
#include "entries/detalles_340.h"
#include "entries/disposicion_movimientos.h"
#include "entries/validar_movimiento.h"
#include "maintenance/ayuda_campos.h"
#include "maintenance/brw_llamada.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/conversion_campo.h"
#include "maintenance/definiciones_brw.h"
#include "maintenance/formato_campo.h"
#include "maintenance/selec_iva.h"
#include "maintenance/seleccion_comun.h"
#include "platform/db/constantes_dao.h"
#include "platform/text/formato.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QListWidget>
#include <QVBoxLayout>

using namespace CampoMov;
using Dialogos::Respuesta;

namespace {

const QString kNombreVentana = QStringLiteral("Movimientos");

void Pitido() {
    QApplication::beep();
}

bool SinModificadores(const QKeyEvent* e) {
    return !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

bool EsIntro(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// Where a drop list stands: just under its field, whichever section holds the field.
QPoint BajoCampo(const QWidget* campo, const QWidget* lista) {
    return campo->mapTo(lista->parentWidget(), QPoint(0, campo->height() + 1));
}

bool EsCampoLista(int i) {
    return *CamposMovimiento()[i].lista != '\0';
}

PeticionBrw Peticion(const QString& nombre, const QString& codigo) {
    PeticionBrw p;
    p.nombre = nombre;
    p.codigo = codigo;
    return p;
}

// The amounts and rates whose last shown value a change is measured against.
constexpr int kImportes[] = {20, 21, 28, 29, 30, 31, 32, 36, 37, 38, 39, 40, 44, 45, 46, 47, 48, 56};

// The taxpayer's concepts; a read given up leaves every group empty.
ConceptosMov LeerConceptosConReintento(const QString& codigo) {
    return ConReintento(kNombreVentana, QStringLiteral("LLegirConceptos"), QString(),
                        [&] { return LeerConceptosMov(DbDatos, codigo); })
        .value_or(ConceptosMov{});
}

// A client or supplier of the taxpayer, by counter or, when it is 0, by NIF. Nothing when the
// read was given up; an empty answer when there is no such row.
std::optional<std::optional<ClienteProveedor>> BuscarCliProConReintento(const QString& codigo,
                                                                        const QString& nif,
                                                                        qint64 contador) {
    return ConReintento(kNombreVentana, QStringLiteral("ExisteNifMov"), QString(),
                        [&] { return BuscarCliPro(DbDatos, codigo, nif, contador); });
}

} // namespace

std::function<void(Movimientos&)>& Movimientos::AbrirListados() {
    static std::function<void(Movimientos&)> abrir;
    return abrir;
}

Movimientos::Movimientos(QWidget* padre) : QDialog(padre) {
    AjustarAPantalla(this);
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Movimientos"));
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("     Entrada       de   Movimientos"), this);
    raiz->addWidget(titulo);
    // Field 53 is declared right after field 9, so that it follows the NIF in the tab order.
    QList<int> orden;
    for (int i = 0; i < kCamposMov; ++i) {
        if (i == ContadorCliPro)
            continue;
        orden.append(i);
        if (i == Nif)
            orden.append(ContadorCliPro);
    }
    for (int i : orden) {
        const DefinicionCampoMov& d = CamposMovimiento()[i];
        auto* campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("Cmp(%1)").arg(i));
        PonerTag(campo, TagCampoMov(i));
        if (const std::optional<int> largo = LongitudMaxima(QString::fromLatin1(d.formato));
            largo && *largo > 0)
            campo->setMaxLength(*largo);
        campos_[i] = campo;
        FiltroCampo::Instalar(campo);
        SalidaConPasoPropio(campo); // salirCampo names what the box cannot read
        // Installed after the shared filter, so that the window's steps see every key first.
        campo->installEventFilter(this);
    }
    anoFactura_ = new QLabel(this);
    anoFactura_->setObjectName(QStringLiteral("LbAnoFactura"));
    DisponerCamposMov(this, raiz, campos_, anoFactura_);
    for (const int i : {Fecha, FechaFactura})
        ConectarGuardado(campos_[i], &QLineEdit::textChanged, this, [this] { mostrarAnoFactura(); });
    campos_[Nom]->setEnabled(false);
    // The taxpayer's surnames and name together run longer than the field's format.
    campos_[Nom]->setMaxLength(32767);
    campos_[DesActividad]->setEnabled(false);
    campos_[ContadorCliPro]->hide();
    // The day beside the activity is no entry's date: it looks the stored entries up.
    campos_[FechaE]->setPlaceholderText(QStringLiteral("Buscar"));
    campos_[FechaE]->setToolTip(
        QStringLiteral("Búsqueda de movimientos: con un día y mes (ddmm) se muestran los "
                       "movimientos grabados desde ese día; vacío, se entran movimientos nuevos."));

    auto* barra = new QHBoxLayout;
    raiz->addLayout(barra);
    for (int i = 0; i < 5; ++i) {
        navegacion_[i] = new QLabel(this);
        navegacion_[i]->setObjectName(QStringLiteral("LbMov(%1)").arg(i));
        navegacion_[i]->installEventFilter(this);
        barra->addWidget(navegacion_[i]);
    }
    static const char* const kOpciones[6] = {"Salir", "Eliminar", "Grabar", "Nuevo Código",
                                             "Listados", ""};
    for (int i = 0; i < 6; ++i) {
        opciones_[i] = new QLabel(QString::fromUtf8(kOpciones[i]), this);
        opciones_[i]->setObjectName(QStringLiteral("LbOp(%1)").arg(i));
        opciones_[i]->installEventFilter(this);
        barra->addWidget(opciones_[i]);
    }
    opciones_[5]->hide();
    boton340_ = new QPushButton(QStringLiteral("Modelo   &340"), this);
    boton340_->setObjectName(QStringLiteral("Cm340"));
    boton340_->setFocusPolicy(Qt::NoFocus);
    ConectarGuardado(boton340_, &QPushButton::clicked, this, [this] { Cm340_Click(); });
    barra->addWidget(boton340_);
    repetir_ = new QLabel(QStringLiteral("  Repetir último movimiento ...        "), this);
    repetir_->installEventFilter(this);
    repetir_->hide();
    raiz->addWidget(repetir_);
    ayuda_ = new QLabel(this);
    raiz->addWidget(ayuda_);

    lista_ = new QListWidget(this);
    // Out of the tab order: the keys reach the lists only from their fields.
    lista_->setFocusPolicy(Qt::ClickFocus);
    lista_->hide();
    lista_->installEventFilter(this);
    ConectarGuardado(lista_, &QListWidget::itemDoubleClicked, this, [this] { elegirDeLista(); });
    // The open list follows its box's text however it came (a paste, a drop, an undo), as it
    // follows a typed initial: Down goes on from the item the box shows.
    for (int i = 0; i < kCamposMov; ++i)
        if (EsCampoLista(i))
            ConectarGuardado(campos_[i], &QLineEdit::textChanged, this, [this, i] {
                if (lista_->isVisible() && Tag(lista_) == QString::number(i))
                    situarLista(i);
            });
    // The client counter belongs to the NIF it was found for: the box emptied or changed however
    // (a key, a paste, a refusal) leaves the entry without a client until the NIF is looked up.
    ConectarGuardado(campos_[Nif], &QLineEdit::textChanged, this, [this] {
        if (texto(Nif).trimmed() != entrada_.nifDelContador.trimmed() &&
            texto(ContadorCliPro) != u"0")
            poner(ContadorCliPro, QStringLiteral("0"));
    });
    conceptosLista_ = new QListWidget(this);
    conceptosLista_->setFocusPolicy(Qt::ClickFocus);
    conceptosLista_->hide();
    conceptosLista_->installEventFilter(this);
    ConectarGuardado(conceptosLista_, &QListWidget::itemDoubleClicked, this,
                     [this] { elegirConcepto(); });
}

Movimientos::~Movimientos() {
    // The code shown when the window goes is the one proposed next time.
    GrabarUltimoCodigo(texto(Codigo).trimmed());
}

// ---------------------------------------------------------------------------------------------
// Fields

int Movimientos::indiceDe(QObject* objeto) const {
    for (int i = 0; i < kCamposMov; ++i)
        if (campos_[i] == objeto)
            return i;
    return -1;
}

QString Movimientos::texto(int i) const {
    return campos_[i]->text();
}

void Movimientos::poner(int i, const QString& t) {
    campos_[i]->setText(t);
    // The program's, even where the box showed the same text already.
    TextoDelPrograma(campos_[i]);
}

CamposMov Movimientos::leerCampos() const {
    CamposMov c;
    for (int i = 0; i < kCamposMov; ++i)
        c[i] = campos_[i]->text();
    return c;
}

void Movimientos::ponerCampos(const CamposMov& c, int desde, int hasta) {
    for (int i = desde; i <= hasta; ++i)
        poner(i, c[i]);
}

void Movimientos::enfocar(int i) {
    if (campos_[i]->isEnabled() && campos_[i]->isVisible())
        campos_[i]->setFocus(Qt::OtherFocusReason);
}

void Movimientos::siguienteCampo() {
    focusNextChild();
}

// A question's box took the focus and the window gets it back only after the box has gone: moving
// on from whatever has the focus now would leave the window on the field asked from. The field is
// left here, and the window's focus is set where it goes on.
void Movimientos::seguirTrasPregunta(int desde, int destino) {
    if (QApplication::focusWidget() != campos_[desde])
        salirCampo(desde);
    enfocar(destino);
}

void Movimientos::entrarCampo(int i) {
    QLineEdit* campo = campos_[i];
    campo->setText(TextoFormateado(Tag(campo), campo->text(), false));
    campo->selectAll();
    ultimoCampo_ = i;
    const QString ayuda = LeerTextoAyuda(kNombreVentana, QString::number(CamposMovimiento()[i].ayuda));
    ayuda_->setText(ayuda.isEmpty() ? QString() : QStringLiteral("       ") + ayuda);
    if (!entrada_.sucio)
        textoAlFoco_ = campo->text();
    if (i == Codigo) {
        campos_[TipoActividad]->setEnabled(false);
        campos_[FechaE]->setEnabled(false);
    }
    if (i == Nif)
        entrada_.nifAnterior = campo->text();
    lista_->hide();
    if (EsCampoLista(i))
        mostrarLista(i);
    if (i == NumConcepto && listaConceptosMov() > 0) {
        conceptosLista_->move(BajoCampo(campo, conceptosLista_));
        conceptosLista_->setCurrentRow(0);
        conceptosLista_->show();
        conceptosLista_->raise();
    } else if (i != NumConcepto) {
        conceptosLista_->hide();
    }
}

void Movimientos::mostrarLista(int i) {
    QLineEdit* campo = campos_[i];
    lista_->clear();
    const QStringList p = AsignaListaMov(QString::fromLatin1(CamposMovimiento()[i].lista)).split(u'|');
    for (int k = 0; k + 1 < p.size(); k += 2)
        lista_->addItem(p[k]);
    situarLista(i);
    PonerTag(lista_, QString::number(i));
    lista_->move(BajoCampo(campo, lista_));
    lista_->resize(campo->width(), 20 * CamposMovimiento()[i].filas + 4);
    lista_->show();
    lista_->raise();
}

void Movimientos::situarLista(int i) {
    const auto hallados = lista_->findItems(texto(i), Qt::MatchExactly);
    lista_->setCurrentRow(hallados.isEmpty() ? 0 : lista_->row(hallados.first()));
}

// The Down that enters the list already counts as a move in it, so that Down and Enter take the
// item after the one shown.
void Movimientos::entrarEnLista() {
    lista_->setFocus(Qt::OtherFocusReason);
    if (lista_->currentRow() + 1 < lista_->count())
        lista_->setCurrentRow(lista_->currentRow() + 1);
}

// A letter typed on a list field chooses the first item it begins, as a click on it would.
bool Movimientos::elegirPorInicial(int i, const QString& tecleado) {
    if (!EsCampoLista(i) || tecleado.size() != 1 || !tecleado.front().isLetter())
        return false;
    const QStringList p = AsignaListaMov(QString::fromLatin1(CamposMovimiento()[i].lista)).split(u'|');
    for (int k = 0; k + 1 < p.size(); k += 2) {
        if (!p[k].startsWith(tecleado, Qt::CaseInsensitive))
            continue;
        if (texto(i) != p[k]) {
            poner(i, p[k]);
            entrada_.sucio = true;
        }
        if (lista_->isVisible())
            lista_->setCurrentRow(k / 2);
        return true;
    }
    return false;
}

bool Movimientos::salirCampo(int i) {
    QLineEdit* campo = campos_[i];
    if (RechazarNumero(campo))
        return false;
    // The NIF is completed and looked up however the box is left, not only with Enter.
    if (i == Nif && !comprobandoNif_ && texto(Nif) != entrada_.nifComprobado) {
        const PasoNif paso = comprobarNif();
        // A save asked from the box stops on the emptied box as Enter does, rather than store
        // the entry without the NIF the user typed.
        if (paso == PasoNif::Quedarse || (paso == PasoNif::Rehusado && grabandoCampo_)) {
            enfocar(Nif);
            return false;
        }
    }
    // The concept's defaults are applied however its box is left, not only with Enter.
    if (i == NumConcepto && !aplicandoConcepto_ &&
        NumeroDeConcepto(texto(NumConcepto)) != entrada_.conceptoAplicado) {
        switch (aplicarConcepto()) {
        case PasoConcepto::Aplicado:
            break;
        case PasoConcepto::Alta:
            // On to the new concept's text, which the user types now.
            if (QApplication::focusWidget() != campos_[Concepto])
                QMetaObject::invokeMethod(this, [this] { enfocar(Concepto); }, Qt::QueuedConnection);
            if (grabandoCampo_)
                return false;
            break;
        case PasoConcepto::Rehusado:
        case PasoConcepto::Quedarse:
            enfocar(NumConcepto);
            return false;
        }
    }
    if (i == Concepto && texto(Concepto) != entrada_.textoConcepto)
        guardarTextoConcepto();
    if (!entrada_.sucio && campo->text() != textoAlFoco_)
        entrada_.sucio = true;
    if (i == Metalico && campo->text() != textoAlFoco_)
        entrada_.metalicoElegido = true;
    campo->setText(TextoFormateado(Tag(campo), campo->text(), true));
    // However the date is left, a corrected date carries the invoice date it gave.
    if (i == Fecha && FechaDe2016(NormalizarDiaMes(texto(Fecha))))
        seguirFechaFactura();
    if (i == Fecha && entrada_.saltarATotal) {
        entrada_.saltarATotal = false;
        // Enter has gone there already; Tab or the mouse goes once the focus has settled.
        if (campos_[Total]->isEnabled() && QApplication::focusWidget() != campos_[Total])
            QMetaObject::invokeMethod(this, [this] { enfocar(Total); }, Qt::QueuedConnection);
    }
    if (DisparaCalculoIva(i)) {
        if (campo->text().trimmed().isEmpty())
            campo->setText(QStringLiteral("0"));
        const Importe valor = ImporteDe(campo->text());
        if (entrada_.importesAnteriores[i] != valor) {
            entrada_.importesAnteriores[i] = valor;
            calcular(i);
        }
    } else if (EsFlagDeducible(i)) {
        if (entrada_.deduciblesAnteriores[i] != campo->text()) {
            const bool habia = entrada_.deduciblesAnteriores[i] && !entrada_.deduciblesAnteriores[i]->isEmpty();
            if (habia)
                calcular(i);
            entrada_.deduciblesAnteriores[i] = campo->text();
        }
    }
    return true;
}

bool Movimientos::comprobarAntesDeGrabar() {
    grabandoCampo_ = true;
    const auto fin = qScopeGuard([this] { grabandoCampo_ = false; });
    // A concept number the user typed and never left by a way that applies it (a paste, the
    // mouse elsewhere) is applied now, with its question.
    if (NumeroDeConcepto(texto(NumConcepto)) != entrada_.conceptoAplicado &&
        !(texto(NumConcepto).trimmed().isEmpty() && !entrada_.existente)) {
        const PasoConcepto paso = aplicarConcepto();
        if (paso != PasoConcepto::Aplicado) {
            enfocar(paso == PasoConcepto::Alta ? Concepto : NumConcepto);
            return false;
        }
    }
    // A NIF not checked for this taxpayer (one left in its box from another) is looked up.
    if (!texto(Nif).trimmed().isEmpty() && texto(Nif) != entrada_.nifComprobado) {
        const PasoNif paso = comprobarNif();
        if (paso == PasoNif::Alta) {
            enfocar(Nombre);
            return false;
        }
        if (paso != PasoNif::Hallado) {
            enfocar(Nif);
            return false;
        }
    }
    return true;
}

bool Movimientos::terminarCampoConFoco() {
    const int i = indiceDe(QApplication::focusWidget());
    grabandoCampo_ = true;
    const auto fin = qScopeGuard([this] { grabandoCampo_ = false; });
    return i < 0 || salirCampo(i);
}

void Movimientos::calcular(int campo) {
    if (!contribuyenteAceptado_)
        return;
    CamposMov c = leerCampos();
    CalculaIva(c, entrada_.totalTecleado, campo);
    // The amounts and rates are shown again in their display form; flags and texts stay.
    for (int i = Total; i <= 48; ++i)
        if (CamposMovimiento()[i].formato[0] == 'D')
            poner(i, TextoFormateado(TagCampoMov(i), c[i], true));
    for (int i : kImportes)
        if (i != 56 && !texto(i).isEmpty())
            entrada_.importesAnteriores[i] = ImporteDe(texto(i));
}

void Movimientos::recordarImportes() {
    entrada_.importesAnteriores.fill(std::nullopt);
    entrada_.deduciblesAnteriores.fill(std::nullopt);
    for (int i : kImportes)
        entrada_.importesAnteriores[i] = ImporteDe(texto(i));
    for (int i : {33, 41, 49})
        entrada_.deduciblesAnteriores[i] = texto(i);
}

// ---------------------------------------------------------------------------------------------
// Keys

bool Movimientos::eventFilter(QObject* objeto, QEvent* evento) {
    const int i = indiceDe(objeto);
    if (i >= 0) {
        switch (evento->type()) {
        case QEvent::FocusIn:
            entrarCampo(i);
            break;
        case QEvent::FocusOut: {
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason &&
                QApplication::focusWidget() != lista_ &&
                QApplication::focusWidget() != conceptosLista_ && !cerrando_)
                salirCampo(i);
            break;
        }
        case QEvent::KeyPress: {
            auto* e = static_cast<QKeyEvent*>(evento);
            if (teclaVentana(e))
                return true;
            return teclaCampo(i, e);
        }
        default:
            break;
        }
        return false;
    }
    if (evento->type() == QEvent::MouseButtonRelease) {
        for (int k = 0; k < 6; ++k)
            if (objeto == opciones_[k]) {
                LbOp_Click(k);
                return true;
            }
        for (int k = 0; k < 5; ++k)
            if (objeto == navegacion_[k]) {
                LbMov_Click(k);
                return true;
            }
        if (objeto == repetir_) {
            LbRepetir_Click();
            return true;
        }
    }
    if (evento->type() == QEvent::KeyPress && (objeto == lista_ || objeto == conceptosLista_)) {
        auto* e = static_cast<QKeyEvent*>(evento);
        if (teclaVentana(e))
            return true;
        if (EsIntro(e)) {
            objeto == lista_ ? elegirDeLista() : elegirConcepto();
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            if (objeto == lista_)
                enfocar(Tag(lista_).toInt());
            else
                enfocar(NumConcepto);
            return true;
        }
    }
    if (evento->type() == QEvent::FocusOut && objeto == conceptosLista_)
        conceptosLista_->hide();
    return QDialog::eventFilter(objeto, evento);
}

bool Movimientos::teclaVentana(QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_B:
        if (!ctrl) return false;
        LbMov_Click(2);
        return true;
    case Qt::Key_E:
        if (!ctrl) return false;
        LbOp_Click(1);
        return true;
    case Qt::Key_F:
        if (!ctrl) return false;
        LbOp_Click(4);
        return true;
    case Qt::Key_G:
        if (!ctrl) return false;
        LbOp_Click(2);
        return true;
    case Qt::Key_N:
        if (!ctrl) return false;
        LbOp_Click(3);
        return true;
    case Qt::Key_F5:
        LbMov_Click(0);
        return true;
    case Qt::Key_F6:
        LbMov_Click(1);
        return true;
    case Qt::Key_F7:
        LbMov_Click(3);
        return true;
    case Qt::Key_F8:
        LbMov_Click(4);
        return true;
    default:
        return false;
    }
}

bool Movimientos::teclaCampo(int i, QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool listaVisible = lista_->isVisible();
    if (e->key() == Qt::Key_Down && !listaVisible && SinModificadores(e))
        return pasoIntro(i);
    if (e->key() == Qt::Key_Insert && i == Comentario && texto(Comentario).isEmpty()) {
        poner(Comentario, texto(Concepto).toLower());
        return true;
    }
    if (e->key() == Qt::Key_Delete && EsCampoLista(i))
        return true;
    if (ctrl && e->key() == Qt::Key_L) {
        if (EsCampoLista(i) && !listaVisible)
            mostrarLista(i);
        else
            consultarCampo(i);
        return true;
    }
    if (!ctrl && !(e->modifiers() & Qt::AltModifier) && elegirPorInicial(i, e->text()))
        return true;
    if (e->key() == Qt::Key_Down && listaVisible) {
        entrarEnLista();
        return true;
    }
    if (EsIntro(e) && SinModificadores(e))
        return pasoIntro(i);
    // The code is the only box open until it is taken: Tab takes it as Enter does, where it would
    // leave the focus on the code for the next value to be typed onto it.
    if (i == Codigo && (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)) {
        const int tecla = TeclaDelTabulador(e->key(), e->modifiers());
        if (tecla == Qt::Key_Return)
            return pasoIntro(i);
        if (tecla == Qt::Key_Up)
            return true;
    }
    if (e->key() == Qt::Key_Escape && SinModificadores(e)) {
        // An open list is closed alone; the next Esc leaves.
        if (listaVisible || conceptosLista_->isVisible()) {
            lista_->hide();
            conceptosLista_->hide();
        } else {
            LbOp_Click(0);
        }
        return true;
    }
    if (ctrl && e->key() == Qt::Key_R && i == TipoIG) {
        LbRepetir_Click();
        return true;
    }
    return false;
}

// Ctrl+L: the lookup of the taxpayer code, the concept number or the NIF.
void Movimientos::consultarCampo(int i) {
    if (i == Codigo) {
        if (HayContribuyentes()) {
            const QString c = LlamarBrw(Peticion(QStringLiteral("EntradaDatos"), texto(Codigo))).clave();
            if (!c.isEmpty())
                poner(Codigo, c);
        }
    } else if (i == NumConcepto) {
        if (listaConceptosMov() > 0) {
            conceptosLista_->move(BajoCampo(campos_[i], conceptosLista_));
            conceptosLista_->setCurrentRow(0);
            conceptosLista_->show();
            conceptosLista_->setFocus();
        } else {
            Dialogos::Informacion(QStringLiteral("No existen conceptos a presentar."));
        }
    } else if (i == Nif) {
        const RespuestaBrw r = LlamarBrw(Peticion(QStringLiteral("CliProMov"), texto(Codigo).trimmed()));
        if (r.campos.size() >= 2) {
            poner(Nif, r.campo(0));
            poner(ContadorCliPro, r.campo(1));
            // The row chosen is the one meant, even among rows that share its NIF.
            entrada_.nifDelContador = texto(Nif);
            entrada_.nifAnterior = texto(Nif);
            entrada_.nifComprobado = texto(Nif);
            codigoDelNif_ = texto(Codigo).trimmed();
            entrada_.sucio = true;
            rellenarCliPro();
        }
    }
}

// The Enter step of a field; true when the key goes no further (the focus stays or was moved).
bool Movimientos::pasoIntro(int i) {
    switch (i) {
    case Codigo:
        return introCodigo();
    case TipoActividad:
        adqGrabada_ = false;
        if (buscarActividades()) {
            campos_[FechaE]->setEnabled(true);
            enfocar(FechaE);
        }
        return true;
    case FechaE:
        abrirMovimientos();
        return true;
    case Fecha:
        return introFecha();
    case NumConcepto:
        return introNumConcepto();
    case Concepto:
        return introConcepto();
    case Nif:
        return introNif();
    case FechaCobro:
        if (texto(FechaCobro).isEmpty()) {
            enfocar(Nif);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Enter on the taxpayer code: the taxpayer accepted, its name shown, on to the activity type.
bool Movimientos::introCodigo() {
    contribuyenteAceptado_ = true;
    conceptoNuevo_ = false;
    empezarEntrada();
    const QString codigo = texto(Codigo).trimmed();
    if (codigo.isEmpty()) {
        Pitido();
        return true;
    }
    if (!SituarContribuyente(codigo)) {
        Pitido();
        Dialogos::Informacion(QStringLiteral("El código no existe."));
        return true;
    }
    conceptos_ = LeerConceptosConReintento(codigo);
    QString nombre = RsContribuyentes.value(QStringLiteral("Apellido1")).toString() + u' ' +
                     RsContribuyentes.value(QStringLiteral("Apellido2")).toString();
    const QString pila = RsContribuyentes.value(QStringLiteral("Nombre")).toString();
    if (!pila.isEmpty())
        nombre += QStringLiteral(", ") + pila;
    poner(Nom, nombre);
    campos_[TipoActividad]->setEnabled(true);
    poner(TipoActividad, QStringLiteral("Directa"));
    enfocar(TipoActividad);
    campos_[FechaE]->setEnabled(false);
    return true;
}

// Enter on the date: a day of 2016, which the invoice date takes when the user typed none.
bool Movimientos::introFecha() {
    const QString t = NormalizarDiaMes(texto(Fecha));
    poner(Fecha, t);
    if (!FechaDe2016(t)) {
        Dialogos::Informacion(QStringLiteral("La fecha es incorrecta. "));
        poner(Fecha, QString());
        enfocar(Fecha);
        return true;
    }
    seguirFechaFactura();
    // After Repeat the date leads to the total at once: what is typed next is the total.
    if (entrada_.saltarATotal && campos_[Total]->isEnabled()) {
        enfocar(Total);
        return true;
    }
    return false;
}

void Movimientos::seguirFechaFactura() {
    const QString factura = texto(FechaFactura);
    const bool tecleada = !factura.trimmed().isEmpty() &&
                          (entrada_.facturaCopiada.isEmpty() ||
                           FechaDe2016(factura) != FechaDe2016(entrada_.facturaCopiada));
    if (tecleada)
        return;
    const QString fecha = NormalizarDiaMes(texto(Fecha));
    if (FechaDe2016(factura) != FechaDe2016(fecha))
        poner(FechaFactura, fecha);
    entrada_.facturaCopiada = fecha;
}

void Movimientos::mostrarAnoFactura() {
    const std::optional<QDate> f = FechaFacturaDe(texto(FechaFactura), texto(Fecha));
    anoFactura_->setText(f && f->year() != kAnyoFiscal ? QStringLiteral("año %1").arg(f->year())
                                                         : QString());
}

// Enter on the concept number: the concept's texts and flags, or the offer to add the concept.
bool Movimientos::introNumConcepto() {
    switch (aplicarConcepto()) {
    case PasoConcepto::Aplicado:
        return false;
    case PasoConcepto::Alta:
        // On to the new concept's text.
        seguirTrasPregunta(NumConcepto, Concepto);
        return true;
    case PasoConcepto::Rehusado:
    case PasoConcepto::Quedarse:
        enfocar(NumConcepto);
        return true;
    }
    return true;
}

Movimientos::PasoConcepto Movimientos::aplicarConcepto() {
    // The questions below move the focus; their leave of the box is this one.
    aplicandoConcepto_ = true;
    const auto fin = qScopeGuard([this] { aplicandoConcepto_ = false; });
    const qint64 n = NumeroDeConcepto(texto(NumConcepto));
    if (n < 1 || n > 13) {
        Dialogos::Informacion(
            QStringLiteral("El número de concepto ha de estar comprendido entre 1 y 13."));
        poner(NumConcepto, QStringLiteral("0"));
        return PasoConcepto::Quedarse;
    }
    entrada_.conceptoAplicado = n;
    escribirEntrada(ConDefectosDeConcepto(leerCampos(), conceptos_, entrada_.numAdq > 0), true);
    entrada_.textoConcepto = texto(Concepto);
    if (!texto(Concepto).isEmpty())
        return PasoConcepto::Aplicado;
    if (Dialogos::Mensaje(QStringLiteral(" Codigo de Concepto no existe.\n\n¿Desea dar de "
                                         "alta un nuevo Concepto?"),
                          Dialogos::Botones::SiNo, QStringLiteral("Nuevo")) == Respuesta::Si) {
        conceptoNuevo_ = true;
        return PasoConcepto::Alta;
    }
    poner(NumConcepto, QString());
    entrada_.conceptoAplicado = 0;
    return PasoConcepto::Rehusado;
}

// Enter on the concept text.
bool Movimientos::introConcepto() {
    guardarTextoConcepto();
    return false;
}

// The concept text kept as the concept's description, flagged the first time.
void Movimientos::guardarTextoConcepto() {
    const qint64 n = NumeroDeConcepto(texto(NumConcepto));
    const QString t = texto(Concepto);
    entrada_.textoConcepto = t;
    if (n >= 1 && n <= 13 && !t.isEmpty()) {
        ConceptoMov& c = conceptos_[n - 1];
        const bool ingreso = texto(TipoIG) == u"Ingreso";
        QString& descripcion = ingreso ? c.DescripcionIngreso : c.DescripcionGasto;
        const bool estabaVacia = descripcion.isEmpty();
        descripcion = t;
        if (estabaVacia) {
            (ingreso ? c.IvaIngreso : c.IvaGasto) = QStringLiteral("Sí");
            (ingreso ? c.RentaIngreso : c.RentaGasto) = QStringLiteral("Sí");
            (ingreso ? c.C347Ingreso : c.C347Gasto) = QStringLiteral("Sí");
            // The entry takes the new concept's flags, as it takes a known concept's: left
            // empty, its VAT, income and 347 amounts would reach no return.
            CamposMov e = leerCampos();
            for (int k = 0; k < 3; ++k) {
                if (e[33 + k].isEmpty()) e[33 + k] = QStringLiteral("Sí");
                if (e[41 + k].isEmpty()) e[41 + k] = e[33 + k];
                if (e[49 + k].isEmpty()) e[49 + k] = e[33 + k];
            }
            escribirEntrada(e, true);
        }
    }
    repetir_->hide();
}

void Movimientos::escribirEntrada(const CamposMov& nuevo, bool marcar) {
    const CamposMov antes = leerCampos();
    CamposMov c = contribuyenteAceptado_
                      ? ConLineasRecalculadas(antes, nuevo, entrada_.totalTecleado)
                      : nuevo;
    const bool calculado = c != nuevo;
    // Amounts computed are shown in their display form, as the user's own change shows them.
    if (calculado)
        for (int i = Total; i <= 48; ++i)
            if (CamposMovimiento()[i].formato[0] == 'D' && c[i] != antes[i])
                c[i] = TextoFormateado(TagCampoMov(i), c[i], true);
    bool cambiado = false;
    for (int i = 0; i < kCamposMov; ++i) {
        if (c[i] == antes[i])
            continue;
        cambiado = true;
        poner(i, c[i]);
        if (EsFlagDeducible(i))
            entrada_.deduciblesAnteriores[i] = c[i];
        else if (std::find(std::begin(kImportes), std::end(kImportes), i) != std::end(kImportes))
            entrada_.importesAnteriores[i] = ImporteDe(c[i]);
    }
    if (cambiado && marcar)
        entrada_.sucio = true;
}

// Enter on the NIF: on to the total with the client or supplier found, to the new one's name
// when it is added; an empty NIF goes straight to the total.
bool Movimientos::introNif() {
    if (texto(Nif).trimmed().isEmpty()) {
        entrada_.nifComprobado = texto(Nif);
        enfocar(Total);
        return true;
    }
    switch (comprobarNif()) {
    case PasoNif::Hallado:
        campos_[Nif]->setEnabled(true);
        campos_[Total]->setEnabled(true);
        enfocar(Total);
        break;
    case PasoNif::Alta:
        // On to the new client's name and address, which the user types now.
        seguirTrasPregunta(Nif, Nombre);
        break;
    case PasoNif::Rechazado:
    case PasoNif::Rehusado:
    case PasoNif::Quedarse:
        break;
    }
    return true;
}

Movimientos::PasoNif Movimientos::comprobarNif() {
    // The questions below move the focus; their leave of the box is this one.
    comprobandoNif_ = true;
    const auto fin = qScopeGuard([this] { comprobandoNif_ = false; });
    if (texto(Nif).trimmed().isEmpty()) {
        entrada_.nifComprobado = texto(Nif);
        return PasoNif::Rechazado;
    }
    const QString nif = ValidarNif(campos_[Nif]);
    const std::optional<bool> hallado = buscarCliProTecleado();
    // A search given up stays on the NIF: offering to add it could add one that exists.
    if (!hallado)
        return PasoNif::Quedarse;
    entrada_.nifComprobado = texto(Nif);
    codigoDelNif_ = texto(Codigo).trimmed();
    if (*hallado)
        return PasoNif::Hallado;
    if (Dialogos::Mensaje(QStringLiteral(" No existe un Cliente-Proveedor con este NIF.\n\n"
                                         "¿Desea dar de alta un nuevo Cliente/Proveedor?"),
                          Dialogos::Botones::SiNo, QStringLiteral("Nuevo")) == Respuesta::Si) {
        const QString codigo = texto(Codigo).trimmed();
        const auto alta = ConReintento(kNombreVentana, QStringLiteral("AltaCliPro"), QString(),
                                       [&] {
                                           return AltaCliPro(DbDatos, codigo, nif,
                                                             CodigoListaMov(Metalico, texto(Metalico)));
                                       });
        if (alta) {
            entrada_.nifDelContador = texto(Nif);
            poner(ContadorCliPro, QString::number(*alta));
        }
        return PasoNif::Alta;
    }
    poner(Nif, QString());
    entrada_.nifComprobado = QString();
    return PasoNif::Rehusado;
}

// ---------------------------------------------------------------------------------------------
// Look-ups and concepts

bool Movimientos::buscarActividades() {
    const auto elegida =
        ConReintento(kNombreVentana, QStringLiteral("BuscarActividades"), QString(), [&] {
            return BuscarActividadMov(this, texto(TipoActividad), texto(Codigo));
        }).value_or(std::nullopt);
    if (!elegida)
        return false;
    numeroActividad_ = elegida->contador;
    actividadElegida_ = true;
    PonerTag(campos_[DesActividad], QString::number(numeroActividad_));
    poner(DesActividad, elegida->descripcion);
    regimenActividad_ = elegida->regimen;
    poner(RegimenIva, TextoRegimenActividad(regimenActividad_));
    return true;
}

qint64 Movimientos::buscaBrowseMov(bool descendente) {
    const std::optional<QDate> desde = FechaDe2016(texto(FechaE));
    const ConsultaMov consulta =
        ConsultaRejillaMov(texto(Codigo).trimmed(), LetraActividad(texto(TipoActividad)),
                           numeroActividad_, desde.value_or(QDate(2016, 1, 1)), descendente);
    const QString& sql = consulta.sql;
    const QVariantList& parametros = consulta.parametros;
    return ConReintento(kNombreVentana, QStringLiteral("BuscaBrowseMov"), QString(), [&] {
               if (DbDatos.contarFilas(sql, parametros) == 0) {
                   Dialogos::Mensaje(QStringLiteral("No existe información a presentar."),
                                     Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                                     QStringLiteral("Buscar"));
                   return qint64(0);
               }
               BrwMnt brw(this);
               brw.ponerNombre(QStringLiteral("BrwMovimi"));
               brw.setWindowTitle(QStringLiteral("Búsqueda de Movimientos"));
               brw.ponerOrigen(DbDatos, sql, parametros);
               brw.ponerColumnas(
                   {ColumnaDeBrw(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 1100, Qt::AlignHCenter),
                    ColumnaDeBrw(QStringLiteral("vTipoIG"), QStringLiteral("Ing./Gas."), 950, Qt::AlignHCenter),
                    ColumnaDeBrw(QStringLiteral("Concepto"), QStringLiteral("Concepto"), 1900),
                    ColumnaDeBrw(QStringLiteral("Comentario"), QStringLiteral("Descripción"), 2500),
                    ColumnaDeBrw(QStringLiteral("vClaseMov"), QStringLiteral("Clase"), 1900),
                    ColumnaDeBrw(QStringLiteral("ImporteFactura"), QStringLiteral("Importe"), 1250,
                            Qt::AlignRight, QStringLiteral("#,##0.00")),
                    ColumnaDeBrw(QStringLiteral("Retencion"), QStringLiteral("Retención"), 1200,
                            Qt::AlignRight, QStringLiteral("#,##0.00"))});
               brw.dimensionar();
               ValorBrw = QVariant();
               brw.exec();
               activateWindow();
               // The date and the counter, each in its own field.
               const QStringList r = CamposValorBrw();
               ValorBrw = QVariant();
               return r.size() >= 2 ? r.at(1).toLongLong() : qint64(0);
           })
        .value_or(qint64(0));
}

std::optional<bool> Movimientos::buscarCliProTecleado() {
    const QString codigo = texto(Codigo).trimmed();
    const QString nif = texto(Nif).trimmed();
    // A NIF typed in place of another drops the stored counter.
    const auto porNif = BuscarCliProConReintento(codigo, nif, 0);
    if (!porNif)
        return std::nullopt;
    if (!*porNif)
        return false;
    if (nif != entrada_.nifAnterior.trimmed())
        poner(ContadorCliPro, QStringLiteral("0"));
    const auto cp = BuscarCliProConReintento(codigo, nif, EnteroDe(texto(ContadorCliPro)));
    if (!cp)
        return std::nullopt;
    if (!*cp)
        return false;
    ompleCliPro(**cp);
    return true;
}

// The client or supplier of the NIF and counter shown, as its card reads now.
void Movimientos::rellenarCliPro() {
    for (int i = Nombre; i <= Provincia; ++i)
        poner(i, QString());
    const auto cp = BuscarCliProConReintento(texto(Codigo).trimmed(), texto(Nif),
                                             EnteroDe(texto(ContadorCliPro)));
    if (cp && *cp)
        ompleCliPro(**cp);
}

void Movimientos::ompleCliPro(const ClienteProveedor& cp) {
    entrada_.nifDelContador = texto(Nif);
    // Its defaults fill a new entry only; a stored entry is shown as stored.
    escribirEntrada(ConDatosDeCliente(leerCampos(), cp, !entrada_.existente,
                                      entrada_.metalicoElegido),
                    false);
}

int Movimientos::listaConceptosMov() {
    conceptosLista_->clear();
    const bool ingreso = texto(TipoIG) == u"Ingreso";
    for (int n = 0; n < 15; ++n) {
        const QString d = ingreso ? conceptos_[n].DescripcionIngreso : conceptos_[n].DescripcionGasto;
        if (!d.trimmed().isEmpty())
            conceptosLista_->addItem(QString::number(n + 1).rightJustified(2, u'0') +
                                     QStringLiteral("-  ") + d);
    }
    return conceptosLista_->count();
}

void Movimientos::elegirConcepto() {
    QListWidgetItem* item = conceptosLista_->currentItem();
    if (!item)
        return;
    poner(NumConcepto, item->text().left(2));
    poner(Concepto, item->text().mid(5));
    entrada_.sucio = true;
    conceptosLista_->hide();
    entrada_.conceptoAplicado = NumeroDeConcepto(texto(NumConcepto));
    escribirEntrada(ConDefectosDeConcepto(leerCampos(), conceptos_, entrada_.numAdq > 0), true);
    entrada_.textoConcepto = texto(Concepto);
    enfocar(Concepto);
}

void Movimientos::elegirDeLista() {
    QListWidgetItem* item = lista_->currentItem();
    const int i = Tag(lista_).toInt();
    if (!item || i < 0 || i >= kCamposMov)
        return;
    poner(i, item->text());
    entrada_.sucio = true;
    if (i == Metalico)
        entrada_.metalicoElegido = true;
    lista_->hide();
    enfocar(i);
    if (i == TipoActividad)
        campos_[FechaE]->setEnabled(false);
    else
        siguienteCampo();
}

// ---------------------------------------------------------------------------------------------
// The list of entries

void Movimientos::abrirMovimientos() {
    empezarEntrada();
    if (!texto(FechaE).isEmpty()) {
        const QString t = NormalizarDiaMes(texto(FechaE));
        const std::optional<QDate> f = FechaDe2016(t);
        if (!f) {
            Dialogos::Informacion(QStringLiteral("La fecha es incorrecta. "));
            poner(FechaE, QString());
            enfocar(FechaE);
            return;
        }
        poner(FechaE, DiaMes(*f));
    }
    if (!actividadElegida_) {
        enfocar(TipoActividad);
        return;
    }
    const QString codigo = texto(Codigo).trimmed();
    const QString letra = LetraActividad(texto(TipoActividad));
    qint64 eleccion = 0;
    if (!texto(FechaE).isEmpty()) {
        eleccion = buscaBrowseMov(false);
        if (eleccion == 0) {
            campos_[FechaE]->setEnabled(true);
            enfocar(FechaE);
            return;
        }
    }
    listaMov_ = ListaMovimientos(DbDatos, codigo, letra, numeroActividad_, FechaDe2016(texto(FechaE)));
    for (int i : {Codigo, TipoActividad, FechaE})
        campos_[i]->setEnabled(false);
    poner(TipoIG, QStringLiteral("Ingreso"));
    poner(RegimenIva, TextoRegimenActividad(regimenActividad_));
    poner(Fecha, DiaMes(QDate::currentDate()));
    iniCmp(false);
    for (int i = TipoIG; i <= Metalico; ++i)
        if (i != DesActividad && i != ContadorCliPro)
            campos_[i]->setEnabled(true);
    for (int i = FechaCobro; i <= CuentaCaja; ++i)
        campos_[i]->setEnabled(true);
    poner(PorcentajeIva1, QStringLiteral("21,00"));
    empezarEntrada();
    if (eleccion != 0) {
        const qint64 contador = eleccion;
        if (!cargarMovimiento(contador)) {
            campos_[FechaE]->setEnabled(true);
            enfocar(FechaE);
            return;
        }
    }
    botones(true);
    enfocar(TipoIG);
}

bool Movimientos::cargarMovimiento(qint64 contador) {
    const auto fila = ConReintento(kNombreVentana, QStringLiteral("BuscaMovimi"), QString(), [&] {
        return LeerMovimiento(DbDatos, texto(Codigo).trimmed(), contador);
    });
    if (!fila || !*fila)
        return false;
    // Only an entry of the open list can be shown.
    if (!listaMov_.contiene(contador))
        return false;
    empezarEntrada();
    entrada_.contador = contador;
    entrada_.existente = true;
    const QVariantMap& f = **fila;
    entrada_.leido = RegistroLeido(f);
    entrada_.numAdq = f.value(QStringLiteral("NumAdqIntracomunitaria")).toLongLong();
    const CamposMov c = CamposDeFila(f);
    for (int i = 0; i < kCamposMov; ++i) {
        if (!CamposMovimiento()[i].guardado)
            continue;
        poner(i, c[i]);
    }
    for (int i : kImportes)
        if (texto(i).isEmpty())
            poner(i, QStringLiteral("0"));
    recordarImportes();
    entrada_.nifDelContador = texto(Nif);
    rellenarCliPro();
    entrada_.nifAnterior = texto(Nif);
    entrada_.nifComprobado = texto(Nif);
    codigoDelNif_ = texto(Codigo).trimmed();
    entrada_.conceptoAplicado = NumeroDeConcepto(texto(NumConcepto));
    entrada_.textoConcepto = texto(Concepto);
    // A concept added in this session is not stored yet: reading the table again would lose it.
    if (!conceptoNuevo_)
        conceptos_ = LeerConceptosConReintento(texto(Codigo).trimmed());
    entrada_.datos340.desdeFila(f);
    textoAlFocoDelCampo();
    return true;
}

void Movimientos::mover(int indice) {
    const bool enLista = entrada_.existente && listaMov_.contiene(entrada_.contador);
    std::optional<qint64> destino;
    switch (indice) {
    case 0:
        destino = listaMov_.primero();
        break;
    case 1:
        destino = enLista ? listaMov_.anterior(entrada_.contador) : std::nullopt;
        if (!destino) {
            Pitido();
            destino = listaMov_.primero();
        }
        break;
    case 3:
        destino = enLista ? listaMov_.siguiente(entrada_.contador) : listaMov_.primero();
        if (!destino) {
            Pitido();
            destino = listaMov_.ultimo();
        }
        break;
    case 4:
        destino = listaMov_.ultimo();
        break;
    }
    if (!destino) {
        Pitido();
        return;
    }
    cargarMovimiento(*destino);
}

// ---------------------------------------------------------------------------------------------
// State

void Movimientos::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!primera_)
        return;
    primera_ = false;
    iniEstadoMov();
}

void Movimientos::iniEstadoMov() {
    poner(Codigo, UltimoCodigo());
    for (int i = 1; i <= Metalico; ++i)
        campos_[i]->setEnabled(false);
    for (int i = FechaCobro; i <= CuentaCaja; ++i)
        campos_[i]->setEnabled(false);
    botones(false);
    campos_[Codigo]->setEnabled(true);
    empezarEntrada();
    enfocar(Codigo);
}

void Movimientos::empezarEntrada() {
    entrada_ = EntradaMostrada();
    // The NIF stays in its box from one entry to the next; the save finds its row by it. It
    // counts as checked for the taxpayer it was checked for only.
    entrada_.nifAnterior = texto(Nif);
    if (codigoDelNif_ == texto(Codigo).trimmed())
        entrada_.nifComprobado = texto(Nif);
    textoAlFocoDelCampo();
}

// The field that keeps the focus into another entry starts clean with what it shows now.
void Movimientos::textoAlFocoDelCampo() {
    if (const int i = indiceDe(QApplication::focusWidget()); i >= 0)
        textoAlFoco_ = texto(i);
}

void Movimientos::botones(bool activos) {
    for (QLabel* l : navegacion_)
        l->setEnabled(activos);
    for (int i = 1; i <= 4; ++i)
        opciones_[i]->setEnabled(activos);
}

void Movimientos::iniCmp(bool nuevoCodigo) {
    for (int i = nuevoCodigo ? TipoActividad : NumConcepto; i <= C3473; ++i)
        if (i != Nif)
            poner(i, QString());
    poner(ContadorCliPro, QStringLiteral("0"));
    poner(Metalico, QStringLiteral("No"));
    for (int i = FechaCobro; i <= CuentaCaja; ++i)
        poner(i, QString());
    if (nuevoCodigo) {
        poner(DesActividad, QString());
        PonerTag(campos_[DesActividad], QString());
    } else {
        poner(ClaseMov, QStringLiteral("Resto Movimientos"));
    }
}

// The fields of a blank entry of the same activity, with the cursor in its first field. The field
// being left is done with before they are cleared.
void Movimientos::vaciarParaNuevo() {
    // The entry is saved or given up: leaving its NIF asks nothing more about it.
    entrada_.nifComprobado = texto(Nif);
    enfocar(TipoIG);
    iniCmp(false);
    poner(PorcentajeIva1, QStringLiteral("21,00"));
    empezarEntrada();
}

void Movimientos::nuevoCodigoMov() {
    botones(false);
    listaMov_ = ListaMovimientos();
    acumulaMov();
    campos_[Codigo]->setEnabled(true);
    iniCmp(true);
    actividadElegida_ = false;
    for (int i = 1; i <= Metalico; ++i)
        campos_[i]->setEnabled(false);
    for (int i = FechaCobro; i <= CuentaCaja; ++i)
        campos_[i]->setEnabled(false);
    empezarEntrada();
    enfocar(Codigo);
}

bool Movimientos::salirDelDialogoMov(const QString& pregunta, const QString& titulo) {
    // A change typed into the field not yet left is a change all the same.
    if (const int i = indiceDe(QApplication::focusWidget()); i >= 0 && texto(i) != textoAlFoco_)
        entrada_.sucio = true;
    if (!listaMov_.abierta() || !entrada_.sucio) {
        // A concept added in this session is kept, also when there is nothing to ask about (the
        // entry that brought it was saved already).
        if (conceptoNuevo_)
            grabarConceptos();
        return true;
    }
    const Respuesta r = Dialogos::Mensaje(
        pregunta, Dialogos::Botones::SiNoCancelar + Dialogos::Icono::Pregunta, titulo);
    if (r == Respuesta::Si)
        return regGrabarMov(conceptoNuevo_, false);
    if (r == Respuesta::No) {
        if (conceptoNuevo_)
            grabarConceptos();
        return true;
    }
    // Cancel: the user stays on the entry, which keeps its unsaved changes.
    return false;
}

// ---------------------------------------------------------------------------------------------
// Options

void Movimientos::LbOp_Click(int indice) {
    if (!opciones_[indice]->isEnabled()) {
        Pitido();
        return;
    }
    repetir_->hide();
    entrada_.saltarATotal = false;
    switch (indice) {
    case 0:
        if (salirDelDialogoMov(QStringLiteral("¿ Grabar antes de Salir ?"), QStringLiteral("Salir"))) {
            if (!texto(TipoActividad).isEmpty())
                acumulaMov();
            cerrando_ = true;
            done(QDialog::Accepted);
        } else {
            enfocar(Codigo);
        }
        break;
    case 1:
        if (!regEliminarM())
            nuevoCodigoMov();
        break;
    case 2:
        if (regGrabarMov(false, false))
            repetir_->show();
        break;
    case 3:
        if (salirDelDialogoMov(QStringLiteral("¿ Grabar antes de cambiar de código ?"),
                               QStringLiteral("Nuevo Código")))
            nuevoCodigoMov();
        break;
    case 4:
        // The listing menu opens whatever the save's result: the fields keep the entry.
        regGrabarMov(false, true);
        if (AbrirListados()) {
            AbrirListados()(*this);
        } else if (Principal* principal = Principal::Instancia(); principal && principal->Mn(50)) {
            // The official books take their taxpayer from this window while the menu is up.
            principal->Tag = kNombreVentana;
            principal->Mn(50)->exec(opciones_[4]->mapToGlobal(QPoint(0, 0)));
            principal->Tag.clear();
        }
        break;
    default:
        break;
    }
}

void Movimientos::LbMov_Click(int indice) {
    if (!navegacion_[indice]->isEnabled()) {
        Pitido();
        return;
    }
    if (!salirDelDialogoMov(QStringLiteral("¿ Grabar antes de cambiar de Movimiento ?"),
                            QStringLiteral("Buscar")))
        return;
    if (indice == 2) {
        const qint64 eleccion = buscaBrowseMov(true);
        if (eleccion == 0)
            return;
        // Only a row of the open list can be shown.
        cargarMovimiento(eleccion);
    } else {
        mover(indice);
    }
    entrada_.sucio = false;
    enfocar(ultimoCampo_ > 1 ? ultimoCampo_ : TipoIG);
}

// The taxpayer and activity the entries shown belong to.
static QString ClaveActividad(const QString& codigo, const QString& tipo, qint64 numero) {
    return codigo.trimmed() + u'\n' + LetraActividad(tipo) + u'\n' + QString::number(numero);
}

void Movimientos::LbRepetir_Click() {
    // Another taxpayer's or activity's entry is no entry of the book shown.
    if (!ultimoMovimiento_ ||
        ultimoMovimientoDe_ != ClaveActividad(texto(Codigo), texto(TipoActividad), numeroActividad_))
        return;
    // A repeated entry is a new one: nothing of the entry shown goes with it.
    empezarEntrada();
    entrada_.saltarATotal = true;
    const CamposMov& u = *ultimoMovimiento_;
    for (int i = TipoIG; i <= C3473; ++i)
        poner(i, u[i]);
    poner(Metalico, u[Metalico]);
    for (int i : {20, 21, 29, 37, 45, 30, 38, 46, 32, 40, 48})
        poner(i, QStringLiteral("0,00"));
    for (int i = FechaFactura; i <= NumeroRegistro; ++i)
        poner(i, QString());
    // The collection or payment of the cash criterion is the entry's own, never the entry shown
    // before (its date would put the new entry in another quarter).
    for (int i = FechaCobro; i <= CuentaCaja; ++i)
        poner(i, QString());
    // Its client is found again by the NIF.
    poner(ContadorCliPro, QStringLiteral("0"));
    entrada_.nifAnterior = texto(Nif);
    entrada_.nifComprobado = texto(Nif);
    entrada_.conceptoAplicado = NumeroDeConcepto(texto(NumConcepto));
    entrada_.textoConcepto = texto(Concepto);
    repetir_->hide();
    enfocar(Fecha);
}

void Movimientos::grabarConceptos() {
    ConReintento(kNombreVentana, QStringLiteral("GrabarConceptos"), QString(),
                 [&] { GrabarConceptosMov(DbDatos, texto(Codigo).trimmed(), conceptos_); });
}

bool Movimientos::regGrabarMov(bool conceptos, bool listado) {
    // The field the save is asked from counts as left: its checks and sums run first.
    if (!terminarCampoConFoco() || !comprobarAntesDeGrabar())
        return false;
    // A number or a list text a field cannot read is named, never stored as another value.
    if (!ComprobarCampos(QList<QLineEdit*>(campos_.begin(), campos_.end())))
        return false;
    for (int i : {Total, BaseImponible1})
        if (texto(i).trimmed().isEmpty())
            poner(i, QStringLiteral("0"));
    CamposMov c = leerCampos();
    // Only a new entry may be left unstored when empty; a stored one is validated.
    if (!entrada_.existente && MovimientoVacio(c)) {
        if (conceptos)
            grabarConceptos();
        entrada_.sucio = false;
        return true;
    }
    const ValidacionMovimiento v = ValidarValoresMov(c);
    ponerCampos(c, 0, kCamposMov - 1);
    if (!v.correcta()) {
        Dialogos::Mensaje(MensajeValidacionMov(v),
                          Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                          QStringLiteral("Validaciones"));
        if (v.primerCampo >= 0)
            enfocar(v.primerCampo);
        return false;
    }
    if (!v.cuadra()) {
        if (Dialogos::Mensaje(PreguntaDescuadreMov(v),
                              Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                              QStringLiteral("Información")) == Respuesta::Si) {
            enfocar(Total);
            return false;
        }
    }
    // A stored entry is written over its row, never added again: when somebody else deleted it
    // meanwhile, the save says so instead.
    const bool anadir = !entrada_.existente;
    if (anadir && !c[FechaFactura].trimmed().isEmpty()) {
        const auto duplicado = ConReintento(kNombreVentana, QStringLiteral("RegGrabarMov"), QString(), [&] {
            return ExisteDuplicadoMov(DbDatos, c[Codigo].trimmed(), LetraActividad(c[TipoActividad]),
                                      numeroActividad_, *FechaFacturaDe(c[FechaFactura], c[Fecha]),
                                      ImporteDe(c[Total]));
        });
        if (!duplicado)
            return false;
        if (*duplicado &&
            Dialogos::Mensaje(QStringLiteral("Ya existe un movimiento con la misma fecha e importe\n\n"
                                             "¿Desea grabar el movimiento?"),
                              Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                              QStringLiteral("Información")) != Respuesta::Si) {
            vaciarParaNuevo();
            return true;
        }
    }
    MovimientoGrabado g;
    for (;;) {
        try {
            g = GrabarMovimiento(DbDatos, c, numeroActividad_,
                                 anadir ? std::nullopt : std::optional<qint64>(entrada_.contador), entrada_.datos340,
                                 anadir ? RegistroLeido() : entrada_.leido);
        } catch (const ErrorSistema& e) {
            TratarError(kNombreVentana, QStringLiteral("RegGrabarMov"), e);
            return false;
        }
        if (g.grabado)
            break;
        // Another copy changed the entry: No keeps everything typed, for the user to copy.
        if (!SustituirCambiosDeOtroUsuario())
            return false;
        entrada_.leido = g.fila;
    }
    entrada_.leido = g.fila;
    ultimoMovimiento_ = c;
    ultimoMovimientoDe_ = ClaveActividad(c[Codigo], c[TipoActividad], numeroActividad_);
    if (CodigoListaMov(TipoIG, c[TipoIG]) == u"G" &&
        (CodigoListaMov(ClaseMov, c[ClaseMov]) == u"B" || CodigoListaMov(ClaseMov, c[ClaseMov]) == u"C"))
        adqGrabada_ = true;
    if (conceptos)
        grabarConceptos();
    if (listado) {
        // The fields keep the entry, its model-340 details included: from now on they edit the
        // row just stored.
        entrada_.existente = true;
        entrada_.contador = g.contador;
        if (g.contadorCliPro)
            poner(ContadorCliPro, QString::number(g.contadorCliPro));
        entrada_.importesAnteriores.fill(std::nullopt);
        entrada_.deduciblesAnteriores.fill(std::nullopt);
        entrada_.sucio = false;
    } else {
        vaciarParaNuevo();
    }
    enfocar(TipoIG);
    return true;
}

bool Movimientos::regEliminarM() {
    if (Dialogos::Mensaje(QStringLiteral("¿Eliminar el Movimiento?"),
                          Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                          QStringLiteral("Eliminar")) != Respuesta::Si) {
        enfocar(ultimoCampo_);
        return true;
    }
    if (!entrada_.existente) {
        // A new entry is only discarded: there is nothing stored to delete.
        vaciarParaNuevo();
        return true;
    }
    // The entry shown next: the one after the deleted one, else the one before it.
    const std::optional<qint64> siguiente = listaMov_.siguiente(entrada_.contador);
    const std::optional<qint64> anterior = listaMov_.anterior(entrada_.contador);
    const bool hecho = ConReintento(kNombreVentana, QStringLiteral("RegEliminarM%"), QString(), [&] {
        EliminarMovimiento(DbDatos, texto(Codigo).trimmed(), entrada_.contador);
    });
    if (!hecho)
        return false;
    const long cuenta = listaMov_.contar();
    if (cuenta == 0) {
        Dialogos::Informacion(QStringLiteral("Se han eliminado todos los Movimientos."));
        return false;
    }
    std::optional<qint64> destino = siguiente;
    if (!destino) {
        Pitido();
        destino = anterior ? anterior : listaMov_.ultimo();
    }
    if (destino)
        cargarMovimiento(*destino);
    entrada_.sucio = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Closing

void Movimientos::reject() {
    LbOp_Click(0);
}

void Movimientos::closeEvent(QCloseEvent* evento) {
    if (cerrando_) {
        evento->accept();
        return;
    }
    if (listaMov_.abierta()) {
        // The close button always asks while an activity's entries are open; staying leaves the
        // mark as it was.
        const bool estaba = entrada_.sucio;
        entrada_.sucio = true;
        if (!salirDelDialogoMov(QStringLiteral("¿ Grabar antes de Salir ?"), QStringLiteral("Salir"))) {
            entrada_.sucio = estaba;
            evento->ignore();
            return;
        }
    }
    acumulaMov();
    cerrando_ = true;
    evento->accept();
}

void Movimientos::Cm340_Click() {
    lista_->hide();
    MovimientosMod340 detalles(entrada_.datos340, [this] { entrada_.sucio = true; }, this);
    detalles.exec();
    activateWindow();
    enfocar(ultimoCampo_);
}

void Movimientos::acumulaMov() {
    // Without an accepted taxpayer and an opened activity there is nothing to add up, and a run
    // would only overwrite the totals with zeros.
    const QString codigo = texto(Codigo).trimmed();
    if (!actividadElegida_ || codigo.isEmpty())
        return;
    const QString actividad = texto(TipoActividad);
    PeticionAcumulacion p;
    p.codigo = codigo;
    p.tipoActividad = actividad == u"Mod.Agraria" ? QStringLiteral("A")
                      : actividad == u"Directa"   ? QStringLiteral("D")
                                                  : QStringLiteral("E");
    p.numeroActividad = numeroActividad_;
    PonerTag(campos_[DesActividad], QString::number(numeroActividad_));
    p.adquisicionGrabada = adqGrabada_;
    p.generarContrapartidas = [] {
        return Dialogos::Mensaje(
                   QStringLiteral("Ha informado adquisiciones intracomunitarios (gastos).\n\n"
                                  "¿Desea generar los movimientos de contraprestación "
                                  "automáticamente (ingresos)?. "),
                   Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                   QStringLiteral("Operaciones Intracomunitarias")) == Respuesta::Si;
    };
    p.elegirIva = [this](const QList<ActividadIvaElegible>& actividades) {
        QStringList partes;
        for (const ActividadIvaElegible& a : actividades)
            partes << a.epigrafe << a.descripcion << QString::number(a.contador);
        setProperty("Parametros", partes);
        SelecIVA selector(this);
        selector.exec();
        const QString r = property("Parametros").toString().trimmed();
        setProperty("Parametros", QString());
        bool ok = false;
        const qint64 contador = r.toLongLong(&ok);
        return ok ? contador : actividades.first().contador;
    };
    // The run is one transaction: a failure leaves every total as the last complete run left it.
    if (ConReintento(kNombreVentana, QStringLiteral("Rutina de Acumulación Movimientos"), QString(),
                     [&] { AcumularMovimientos(DbDatos, p); }))
        adqGrabada_ = false;
}

void RegistrarMovimientos() {
    Opciones::Registrar(QStringLiteral("Movimientos"), [](const Apertura&) {
        Movimientos ventana;
        ventana.exec();
    });
}
