/*
 * A modal dialog for one taxpayer's entries in bulk: a code is typed or looked up, then the grid
 * lists its entries and the list its activities. Its buttons delete the marked or current entries,
 * mark all of them or only those without activity, or move the current row's activity to another
 * through SustituirMov. The three activity tables are opened read-only on first show and held
 * until done or destruction, and descripcionActividad seeks in them to decide which activities do
 * not exist. contadores_ and actividadFila_ run parallel to the grid rows, and every change
 * reloads through presentaMov. Giving the code the focus resets everything, so actions apply only
 * to a confirmed code.
 */
#include "entries/gestionar_mov.h"

#include "core/capa_campo.h"
#include "core/propiedades_control.h"
#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/contribuyente_actual.h"
#include "core/globales.h"
#include "core/opciones.h"
#include "core/tratar_error.h"
#include "entries/gestion_movimientos.h"
#include "entries/sustituir_mov.h"
#include "maintenance/brw_llamada.h"
#include "platform/db/cerrar_recordset.h"
#include "platform/db/constantes_dao.h"
#include "platform/report/fila.h"
#include "platform/text/formato.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kVentanaGestionarMov = QStringLiteral("GestionarMov");
const QString kTodasConActividad =
    QStringLiteral("Todos los movimientos de este contribuyente tienen una actividad asociada.");

// Wait cursor for a scope: set on construction and restored when the scope ends, even on an early
// return; not copyable, so it is restored once.
class CursorEsperaGestion {
public:
    CursorEsperaGestion() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEsperaGestion() { QApplication::restoreOverrideCursor(); }
    CursorEsperaGestion(const CursorEsperaGestion&) = delete;
    CursorEsperaGestion& operator=(const CursorEsperaGestion&) = delete;
};

// The activity tables by the entry's type, in the order of GestionarMov's recordsets.
const char* const kTablasActividadGestion[3] = {"Actividades Directas", "Modulos Empresariales", "Modulos Agrarios"};

// Index into actividades_ and kTablasActividadGestion: "D" 0, "E" 1, "A" 2, and -1 for any other
// kind.
int TablaDeTipoGestion(const QString& tipo) {
    const QString t = tipo.trimmed().toUpper();
    return t == u"D" ? 0 : t == u"E" ? 1 : t == u"A" ? 2 : -1;
}

} // namespace

GestionarMov::GestionarMov(QWidget* padre) : QDialog(padre) {
    AjustarAPantalla(this);
    setWindowTitle(QStringLiteral("Gestión de Movimientos"));
    setModal(true);

    codigo_ = new QLineEdit(this);
    codigo_->setObjectName(QStringLiteral("Cmp0"));
    // A taxpayer code: letters, digits and "-" only, however they come in.
    PonerTag(codigo_, QStringLiteral("C09  @"));
    codigo_->setMaxLength(9);
    InstalarCapaCampo(codigo_);
    // The filter gives the code field its focus handling, Enter, Down, Ctrl+L and Escape.
    codigo_->installEventFilter(this);
    nombre_ = new QLineEdit(this);
    nombre_->setReadOnly(true);
    nombre_->setFocusPolicy(Qt::NoFocus);
    imBrw_ = new QToolButton(this);
    imBrw_->setText(QStringLiteral("…"));
    imBrw_->setToolTip(QStringLiteral(" Ctrl+L  Lista de Códigos "));
    imBrw_->setFocusPolicy(Qt::NoFocus);
    // Visible only while the code has the focus; the filter shows and hides it.
    imBrw_->hide();
    ConectarGuardado(imBrw_, &QToolButton::clicked, this, &GestionarMov::buscarCodigo);

    lsAct_ = new QListWidget(this);
    opciones_[0] = new QRadioButton(QStringLiteral("Ver todos los movimientos"), this);
    opciones_[1] = new QRadioButton(QStringLiteral("Ver sólo los movimientos sin actividad"), this);
    // Each radio sets the view (0 all entries, 1 only those without activity) and reloads the
    // grid.
    for (int i = 0; i < 2; ++i)
        ConectarGuardado(opciones_[i], &QRadioButton::clicked, this, [this, i] {
            vista_ = i;
            presentaMov();
        });

    // Seven read-only columns, filled in the order of presentaMov's texts; whole rows are marked,
    // several at once, and the marking is what eliminar deletes.
    dg_ = new QTableWidget(0, 7, this);
    dg_->setHorizontalHeaderLabels({QStringLiteral("Activ."), QStringLiteral("Tipo"), QStringLiteral("I / G"),
                                    QStringLiteral("Fecha"), QStringLiteral("Nif Cliente"),
                                    QStringLiteral("Concepto"), QStringLiteral("Importe factura")});
    dg_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dg_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dg_->setSelectionMode(QAbstractItemView::MultiSelection);
    dg_->verticalHeader()->hide();
    dg_->installEventFilter(this);

    static const char* const kBotones[] = {"&Salir", "Eliminar", "Selec. movimientos sin actividad",
                                           "Seleccionar todos los movimientos", "Sustituir"};
    for (int i = 0; i < 5; ++i) {
        botones_[i] = new QPushButton(QString::fromUtf8(kBotones[i]), this);
        botones_[i]->setAutoDefault(false);
    }
    // Salir only closes; the other buttons are connected through ConectarGuardado.
    connect(botones_[0], &QPushButton::clicked, this, &QDialog::reject);
    ConectarGuardado(botones_[1], &QPushButton::clicked, this, &GestionarMov::eliminar);
    ConectarGuardado(botones_[2], &QPushButton::clicked, this, [this] { selecTodos(true); });
    ConectarGuardado(botones_[3], &QPushButton::clicked, this, [this] { selecTodos(false); });
    ConectarGuardado(botones_[4], &QPushButton::clicked, this, &GestionarMov::sustituir);

    auto* cabecera = new QGridLayout;
    auto* etiqueta = new QLabel(QStringLiteral("&Contribuyente"), this);
    etiqueta->setBuddy(codigo_);
    cabecera->addWidget(etiqueta, 0, 0);
    cabecera->addWidget(codigo_, 0, 1);
    cabecera->addWidget(imBrw_, 0, 2);
    cabecera->addWidget(nombre_, 0, 3);
    cabecera->addWidget(new QLabel(QStringLiteral("Actividades"), this), 1, 0);
    cabecera->addWidget(lsAct_, 1, 1, 1, 3);
    auto* vistas = new QHBoxLayout;
    vistas->addWidget(opciones_[0]);
    vistas->addWidget(opciones_[1]);
    auto* acciones = new QHBoxLayout;
    // Laid out in another order than their indices: mark all, mark without activity, delete,
    // substitute, exit.
    for (const int i : {3, 2, 1, 4, 0})
        acciones->addWidget(botones_[i]);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(cabecera);
    principal->addLayout(vistas);
    principal->addWidget(dg_);
    principal->addLayout(acciones);
    // Starts with nothing shown and the actions disabled until a code is confirmed.
    resetear();
}

GestionarMov::~GestionarMov() {
    // Also releases the tables when the dialog is destroyed without going through done.
    cerrarActividades();
}

void GestionarMov::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Only the first showing centres the window and opens the tables.
    if (!primera_)
        return;
    primera_ = false;
    CentrarFormulario(this);
    // If any of the three tables cannot be opened, the dialog closes.
    if (!abrirActividades()) {
        // Closed from the event loop: closing from inside its own showing would leave a modal
        // loop running.
        QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
        return;
    }
    codigo_->setFocus();
}

bool GestionarMov::abrirActividades() {
    for (int i = 0; i < 3; ++i) {
        const QString tabla = QString::fromLatin1(kTablasActividadGestion[i]);
        // Each table is indexed by Principal so descripcionActividad can seek it by code and
        // counter; an empty result means the opening did not succeed.
        const auto abierto = ConReintento(kVentanaGestionarMov, QStringLiteral("Form_Activate()"), tabla, [&] {
            Recordset rs = DbDatos.openRecordset(tabla, TipoRecordset::Tabla, OpcionRecordset::SoloLectura);
            rs.setIndex(QStringLiteral("Principal"));
            return rs;
        });
        if (!abierto) {
            // Tables already opened are closed before giving up.
            cerrarActividades();
            return false;
        }
        actividades_[i] = *abierto;
    }
    return true;
}

void GestionarMov::cerrarActividades() {
    for (Recordset& rs : actividades_)
        CerrarAlSalir(rs);
}

void GestionarMov::done(int resultado) {
    // Salir, Escape and the queued reject all end here, so the tables are released before the
    // dialog returns.
    cerrarActividades();
    QDialog::done(resultado);
}

// Seeks (codigoActual_, number) in the kind's table; for ("E", 3) that is table 1 at (code, 3).
// Unknown kind, closed table or no match give nullopt, which presentaMov counts as without
// activity.
std::optional<QString> GestionarMov::descripcionActividad(const ClaveActividad& actividad) {
    const int i = TablaDeTipoGestion(actividad.first);
    if (i < 0 || !actividades_[i].isOpen())
        return std::nullopt;
    Recordset& rs = actividades_[i];
    rs.seek(QStringLiteral("="), {codigoActual_, actividad.second});
    if (rs.noMatch())
        return std::nullopt;
    return rs.value(QStringLiteral("Descripcion")).toString().trimmed();
}

void GestionarMov::activarAcciones(bool activas) {
    // Delete, both marking buttons and Sustituir; Salir, index 0, is left as it is.
    for (const int i : {1, 2, 3, 4})
        botones_[i]->setEnabled(activas);
    for (QRadioButton* o : opciones_)
        o->setEnabled(activas);
    lsAct_->setEnabled(activas);
    dg_->setEnabled(activas);
}

// The code got the focus: nothing of the previous taxpayer stays on show.
void GestionarMov::resetear() {
    lsAct_->clear();
    nombre_->clear();
    dg_->clearSelection();
    dg_->setRowCount(0);
    contadores_.clear();
    actividadFila_.clear();
    sinActividad_.clear();
    codigoActual_.clear();
    activarAcciones(false);
    // An auto-exclusive radio cannot be unchecked directly, so exclusivity is dropped while
    // clearing and then restored.
    for (QRadioButton* o : opciones_) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    vista_ = 0;
}

void GestionarMov::buscarCodigo() {
    // With no taxpayers there is no list to offer.
    if (!HayContribuyentes())
        return;
    // Lifts one wait cursor so the list does not open under it.
    QApplication::restoreOverrideCursor();
    PeticionBrw p;
    p.nombre = QStringLiteral("EntradaDatos");
    p.codigo = codigo_->text().trimmed();
    const QString elegido = LlamarBrw(p).clave();
    // An empty key, as when the list is left without a choice, keeps the typed code.
    if (!elegido.isEmpty())
        codigo_->setText(elegido);
    codigo_->setFocus();
}

bool GestionarMov::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == codigo_) {
        if (evento->type() == QEvent::FocusIn) {
            // Selecting is deferred to the event loop, after the focus change has placed the
            // cursor.
            QTimer::singleShot(0, codigo_, &QLineEdit::selectAll);
            imBrw_->show();
            // Entering the code clears the previous taxpayer, so nothing on show belongs to an
            // unconfirmed code.
            resetear();
        } else if (evento->type() == QEvent::FocusOut) {
            imBrw_->hide();
        } else if (evento->type() == QEvent::KeyPress) {
            auto* e = static_cast<QKeyEvent*>(evento);
            if ((e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_L) {
                buscarCodigo();
                return true;
            }
            // Enter, Return or Down without Shift confirms the code; with Shift the key goes on to
            // the field.
            if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Down) &&
                !(e->modifiers() & Qt::ShiftModifier)) {
                confirmarCodigo();
                return true;
            }
            if (e->key() == Qt::Key_Escape) {
                reject();
                return true;
            }
        }
    } else if (objeto == dg_ && evento->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(evento);
        const int filas = dg_->rowCount();
        // Home and End move the current row to the first or last without touching the marking
        // (NoUpdate).
        if (filas > 0 && (e->key() == Qt::Key_Home || e->key() == Qt::Key_End)) {
            const int fila = e->key() == Qt::Key_Home ? 0 : filas - 1;
            dg_->selectionModel()->setCurrentIndex(dg_->model()->index(fila, 0), QItemSelectionModel::NoUpdate);
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void GestionarMov::confirmarCodigo() {
    // The code is stored and looked up upper-cased and trimmed.
    const QString codigo = codigo_->text().trimmed().toUpper();
    codigo_->setText(codigo);
    // A refused code must not leave the previous taxpayer's entries open to deletion.
    resetear();
    if (codigo.isEmpty()) {
        Dialogos::Informacion(QStringLiteral("Se ha de informar un código."));
        return;
    }
    // The name is then read from RsContribuyentes.
    if (!SituarContribuyente(codigo)) {
        Dialogos::Informacion(QStringLiteral("El contribuyente no existe."));
        return;
    }
    // Apellido1 "A1", Apellido2 "A2" and Nombre "N" give "A1 A2, N"; with no Nombre the comma is
    // left out.
    QString nombre = RsContribuyentes.value(QStringLiteral("Apellido1")).toString().trimmed() + u' ' +
                     RsContribuyentes.value(QStringLiteral("Apellido2")).toString().trimmed();
    const QString pila = RsContribuyentes.value(QStringLiteral("Nombre")).toString().trimmed();
    if (!pila.isEmpty())
        nombre += QStringLiteral(", ") + pila;
    nombre_->setText(nombre);
    codigoActual_ = codigo;
    vista_ = 0;
    // The first radio is checked only when there were entries to show.
    if (presentaMov())
        opciones_[0]->setChecked(true);
}

// avisar false silences the "no entries" and "all with activity" notices, as when reloading after
// a delete.
bool GestionarMov::presentaMov(bool avisar) {
    if (codigoActual_.isEmpty())
        return false;
    // The grid shows what is stored: it is emptied before anything is read, so that a view left
    // with nothing (the last entries without activity moved or deleted) shows nothing and
    // nothing can be marked, deleted or moved from rows that are no longer there.
    dg_->clearSelection();
    dg_->setRowCount(0);
    contadores_.clear();
    actividadFila_.clear();
    lsAct_->clear();
    // The actions stay disabled until rows are actually shown.
    for (const int i : {1, 2, 3, 4})
        botones_[i]->setEnabled(false);
    struct FilaGestion {
        qint64 contador;
        ClaveActividad actividad;
        QStringList textos;
    };
    QList<FilaGestion> filas;
    QHash<ClaveActividad, QString> descripciones;
    // The read and the look-ups run under ConReintento; the lambda empties its collections first,
    // so a repeated attempt starts clean.
    const auto leidas = ConReintento(kVentanaGestionarMov, QStringLiteral("PresentaMov()"), QString(), [&] {
        filas.clear();
        descripciones.clear();
        sinActividad_.clear();
        DbDatos.recorrerFilas(
            QStringLiteral("SELECT Contador, NumeroActividad, TipoActividad, TipoIG, Fecha, NifClienteProveedor, "
                           "Concepto, ImporteFactura FROM Movimientos WHERE Codigo = ? "
                           "ORDER BY NumeroActividad, Fecha, Contador"),
            {codigoActual_}, [&](const QVector<QVariant>& f) {
                FilaGestion fila;
                fila.contador = f[0].toLongLong();
                // The activity key is (trimmed kind, number), the pair descripcionActividad seeks
                // by.
                fila.actividad = {f[2].toString().trimmed(), f[1].toLongLong()};
                fila.textos = {f[1].toString(),
                               f[2].toString(),
                               f[3].toString(),
                               TextoFecha(f[4].toDate()),
                               f[5].toString(),
                               f[6].toString(),
                               ImporteConMiles(Informes::ImporteDeValor(f[7]))};
                filas.append(fila);
                return true;
            });
        for (const FilaGestion& f : filas) {
            // Each distinct activity is looked up once; its description, or kSinActividad, is kept
            // for the list.
            if (descripciones.contains(f.actividad))
                continue;
            const std::optional<QString> descripcion = descripcionActividad(f.actividad);
            descripciones.insert(f.actividad, descripcion.value_or(kSinActividad));
            if (!descripcion)
                sinActividad_.insert(f.actividad);
        }
    });
    if (!leidas)
        return false;

    // View 1 keeps only the rows whose activity is in sinActividad_; when that set is empty no
    // rows are shown and, of the actions, only the mark-without-activity button is enabled.
    if (vista_ == 1) {
        if (sinActividad_.isEmpty()) {
            // The view is empty; its marking button still says why.
            botones_[2]->setEnabled(true);
            if (avisar)
                Dialogos::Informacion(kTodasConActividad);
            return false;
        }
        filas.erase(std::remove_if(filas.begin(), filas.end(),
                                   [&](const FilaGestion& f) { return !sinActividad_.contains(f.actividad); }),
                    filas.end());
    }

    if (filas.isEmpty()) {
        if (avisar)
            Dialogos::Informacion(QStringLiteral("No existen movimientos de este contribuyente."));
        activarAcciones(false);
        return false;
    }
    dg_->setRowCount(int(filas.size()));
    QSet<ClaveActividad> listadas;
    for (int r = 0; r < filas.size(); ++r) {
        const FilaGestion& f = filas[r];
        for (int c = 0; c < f.textos.size(); ++c) {
            auto* celda = new QTableWidgetItem(f.textos[c]);
            // The activity number and the amount are right-aligned.
            if (c == 0 || c == 6)
                celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dg_->setItem(r, c, celda);
        }
        // Grid row r is entry contadores_[r] with activity actividadFila_[r]; eliminar, selecTodos
        // and filasMarcadas rely on this.
        contadores_.append(f.contador);
        actividadFila_.append(f.actividad);
        // Each activity enters the list once, where its first row appears, as number, kind, tab
        // and description.
        if (!listadas.contains(f.actividad)) {
            listadas.insert(f.actividad);
            lsAct_->addItem(QString::number(f.actividad.second) + u' ' + f.actividad.first + u'\t' +
                            descripciones.value(f.actividad, kSinActividad));
        }
    }
    activarAcciones(true);
    // The first row becomes current without being marked.
    dg_->selectionModel()->setCurrentIndex(dg_->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    dg_->setFocus();
    return true;
}

void GestionarMov::selecTodos(bool soloSinActividad) {
    // Asked for entries without activity when a confirmed taxpayer has none: says so instead of
    // marking nothing.
    if (soloSinActividad && sinActividad_.isEmpty() && !codigoActual_.isEmpty()) {
        Dialogos::Informacion(kTodasConActividad);
        dg_->setFocus();
        return;
    }
    if (dg_->rowCount() == 0)
        return;
    CursorEsperaGestion espera;
    QItemSelection seleccion;
    // Marking adds to what is already marked and clears nothing; each chosen row is marked across
    // every column.
    for (int r = 0; r < dg_->rowCount(); ++r)
        if (!soloSinActividad || sinActividad_.contains(actividadFila_[r]))
            seleccion.select(dg_->model()->index(r, 0), dg_->model()->index(r, dg_->columnCount() - 1));
    dg_->selectionModel()->select(seleccion, QItemSelectionModel::Select);
}

QList<int> GestionarMov::filasMarcadas() const {
    QList<int> filas;
    // selectedRows gives one index per fully marked row; sorting keeps the counters in grid order.
    for (const QModelIndex& i : dg_->selectionModel()->selectedRows())
        filas.append(i.row());
    std::sort(filas.begin(), filas.end());
    return filas;
}

void GestionarMov::borrar(const QList<qint64>& contadores) {
    CursorEsperaGestion espera;
    // All or none: a failure half-way leaves every entry in place.
    ConReintento(kVentanaGestionarMov, QStringLiteral("cDgBorrarMarcados()"), QStringLiteral("Movimientos"),
                 [&] { EliminarMovimientos(DbDatos, codigoActual_, contadores); });
}

void GestionarMov::eliminar() {
    if (dg_->rowCount() == 0)
        return;
    const QList<int> marcadas = filasMarcadas();
    const int estilo = Dialogos::Botones::SiNo + Dialogos::Defecto::Segundo;
    QList<qint64> contadores;
    if (!marcadas.isEmpty()) {
        Dialogos::Respuesta r;
        // Every row marked gets the critical warning, fewer the plain question; both put the
        // default on the second button.
        if (marcadas.size() == dg_->rowCount())
            r = Dialogos::Mensaje(QStringLiteral("¡¡¡  ATENCIÓN  !!!\n\nSe eliminarán todos los movimientos "
                                                 "de este contribuyente.\n\n¿Desea continuar?"),
                                  estilo + Dialogos::Icono::Critico, QStringLiteral("AVISO - Eliminar"));
        else
            r = Dialogos::Mensaje(QStringLiteral("¿Eliminar los movimientos seleccionados?"),
                                  estilo + Dialogos::Icono::Pregunta, QStringLiteral("Eliminar"));
        if (r != Dialogos::Respuesta::Si) {
            dg_->setFocus();
            return;
        }
        for (const int f : marcadas)
            contadores.append(contadores_[f]);
    } else {
        if (Dialogos::Mensaje(QStringLiteral("¿Eliminar el movimiento en curso?"), estilo + Dialogos::Icono::Pregunta,
                              QStringLiteral("Eliminar")) != Dialogos::Respuesta::Si) {
            dg_->setFocus();
            return;
        }
        // With nothing marked the current row is deleted; a current row of -1 is taken as row 0.
        contadores.append(contadores_[std::max(0, dg_->currentRow())]);
    }
    borrar(contadores);
    // Once the entries without activity are gone their view would be empty: show them all.
    if (vista_ == 1 && !presentaMov(false)) {
        vista_ = 0;
        opciones_[0]->setChecked(true);
    }
    // A view 1 that reloads with nothing switches to view 0, which is then reloaded with every
    // entry; a view 0 delete always reloads here.
    if (vista_ == 0)
        presentaMov(false);
}

void GestionarMov::sustituir() {
    if (dg_->rowCount() == 0)
        return;
    // The current row's activity number and kind (columns 0 and 1) are offered to SustituirMov as
    // the activity to replace.
    const int fila = std::max(0, dg_->currentRow());
    SustituirMov dialogo(dg_->item(fila, 0)->text(), dg_->item(fila, 1)->text(), this);
    dialogo.exec();
    // No change chosen in the dialog means nothing is written.
    if (!dialogo.cambio())
        return;
    const CambioActividad c = *dialogo.cambio();
    const auto movidos = ConReintento(kVentanaGestionarMov, QStringLiteral("OpSustituir()"), QStringLiteral("Movimientos"),
                                      [&] {
                                          return SustituirActividad(DbDatos, codigoActual_, c.tipoActual,
                                                                    c.numeroActual, c.tipoNuevo, c.numeroNuevo);
                                      });
    // A failed update yields an empty value and nothing is reported or reloaded.
    if (!movidos)
        return;
    // Nothing moved is not reported as done.
    Dialogos::Informacion(*movidos > 0
                              ? QStringLiteral("Los movimientos han sido sustituidos por los nuevos valores.")
                              : QStringLiteral("No existen movimientos con la actividad y el tipo actuales."));
    // Reloads with notices, so a view 1 left empty by the move says so.
    presentaMov();
}

void RegistrarGestionarMov() {
    // Each opening builds a new dialog and runs it modally; it is destroyed when exec returns.
    Opciones::Registrar(kVentanaGestionarMov, [](const Apertura&) {
        GestionarMov ventana;
        ventana.exec();
    });
}
