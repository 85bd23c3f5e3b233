/*
 * The dialog that carries a range of taxpayer codes from 2015 into 2016. On its first show it
 * opens last year's databases, or closes at once when there is nothing to read. OpTraspaso then
 * reads the codes of the range from last year's general database, asks for confirmation and calls
 * TraspasarFicheros for each code, gathering refused codes in fallidos_ and missing tables in
 * ausentes, and reports both at the end. The event filter tracks which code field has focus, so
 * that the list button and Ctrl+L (BrwLlamadaTE) fill that field. reject and the destructor close
 * last year's databases.
 */
#include "utilities/traspaso_ejer.h"

#include "core/capa_campo.h"
#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/campos_entrada.h"
#include "core/globales.h"
#include "core/opciones.h"
#include "core/tratar_error.h"
#include "listings/limites_maestros.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/definiciones_brw.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/puntero.h"
#include "platform/ui/reloj.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Serves as the dialog's object name, as the key it is registered under and as the window named in
// every ConReintento call.
const QString kVentanaTraspaso = QStringLiteral("TraspasoEjer");

} // namespace

// The code fields, the combo, the check box and both buttons take the dialog as their event
// filter, so eventFilter sees their focus changes and keys.
TraspasoEjer::TraspasoEjer(QWidget* padre) : QDialog(padre) {
    setObjectName(kVentanaTraspaso);
    setWindowTitle(IdAplicacion.left(3) +
                   QStringLiteral(" - Traspaso de Datos del ejercicio 2015 al 2016"));

    auto* anios = new QHBoxLayout;
    auto* anterior = new QLabel(QStringLiteral("2015"), this);
    anterior->setObjectName(QStringLiteral("LbAnt"));
    auto* actual = new QLabel(QStringLiteral("2016"), this);
    actual->setObjectName(QStringLiteral("LbAct"));
    QFont grande = actual->font();
    grande.setPointSize(grande.pointSize() * 2);
    grande.setBold(true);
    actual->setFont(grande);
    anios->addWidget(anterior);
    anios->addWidget(new QLabel(QStringLiteral("→"), this));
    anios->addWidget(actual);
    anios->addStretch();

    auto* rejilla = new QGridLayout;
    rejilla_ = rejilla;
    // Row 0 is the lower limit and row 1 the upper one; the buddy makes the & mnemonic of each
    // label focus its field.
    const char* const etiquetas[] = {"&Desde", "&Hasta"};
    for (int i = 0; i < 2; ++i) {
        codigos_[i] = new QLineEdit(this);
        codigos_[i]->setObjectName(QStringLiteral("Cmp%1").arg(i));
        // Nine characters, which is also the length of the default upper limit set in showEvent.
        codigos_[i]->setMaxLength(9);
        InstalarCapaCampo(codigos_[i]);
        codigos_[i]->installEventFilter(this);
        auto* etiqueta = new QLabel(QString::fromUtf8(etiquetas[i]), this);
        etiqueta->setBuddy(codigos_[i]);
        rejilla->addWidget(etiqueta, i, 0);
        rejilla->addWidget(codigos_[i], i, 1);
    }
    // The button starts beside Desde; eventFilter moves it to the row of whichever code field gets
    // focus. With no focus of its own, clicking it leaves focus and campoLista_ on that field.
    lista_ = new QToolButton(this);
    lista_->setObjectName(QStringLiteral("ImBrw"));
    lista_->setText(QStringLiteral("…"));
    lista_->setToolTip(QStringLiteral(" Ctrl+L  Lista de Códigos "));
    lista_->setFocusPolicy(Qt::NoFocus);
    rejilla->addWidget(lista_, 0, 2);
    rejilla->setColumnStretch(3, 1);
    ConectarGuardado(lista_, &QToolButton::clicked, this, [this] { abrirLista(); });

    modo_ = new QComboBox(this);
    modo_->setObjectName(QStringLiteral("CbTras"));
    modo_->addItems({QStringLiteral("Todos los ficheros"),
                     QStringLiteral("Sólo Clientes-Proveedores para el 347")});
    modo_->setCurrentIndex(0);
    modo_->installEventFilter(this);

    // Checked by default, so a code already transferred, or holding 2016 data, is asked about
    // before it is replaced.
    aviso_ = new QCheckBox(QStringLiteral("&Avisar si un código ya ha sido traspasado"), this);
    aviso_->setObjectName(QStringLiteral("ChAviso"));
    aviso_->setChecked(true);
    aviso_->installEventFilter(this);
    // A click on the box sends focus back to the first code field.
    ConectarGuardado(aviso_, &QCheckBox::clicked, this,
                     [this] { codigos_[0]->setFocus(Qt::OtherFocusReason); });
    // The note explains the box above it: indented under its text, in the smaller grey of a
    // hint, so that it is not taken for a second box without its square.
    auto* nota = new QLabel(QStringLiteral("No repetir el traspaso si ya se ha realizado"), this);
    nota->setObjectName(QStringLiteral("LbNota"));
    {
        // The indent is the x where the check box's text begins in the current style, so the note
        // lines up under that text.
        QStyleOptionButton opcion;
        opcion.initFrom(aviso_);
        nota->setIndent(aviso_->style()->subElementRect(QStyle::SE_CheckBoxContents, &opcion, aviso_).left());
        QFont pequena = nota->font();
        pequena.setItalic(true);
        nota->setFont(pequena);
        nota->setStyleSheet(QStringLiteral("color: palette(dark);"));
    }

    // Shown only while OpTraspaso runs, holding the code being carried.
    codigo_ = new QLabel(this);
    codigo_->setObjectName(QStringLiteral("LbCod"));
    codigo_->hide();

    inicio_ = new QPushButton(QStringLiteral("&Inicio"), this);
    inicio_->setObjectName(QStringLiteral("CmOp0"));
    salir_ = new QPushButton(QStringLiteral("&Salir"), this);
    salir_->setObjectName(QStringLiteral("CmOp1"));
    // Without auto-default, Enter in a code field does not press Inicio; eventFilter decides what
    // Enter does.
    inicio_->setAutoDefault(false);
    salir_->setAutoDefault(false);
    inicio_->installEventFilter(this);
    salir_->installEventFilter(this);
    ConectarGuardado(inicio_, &QPushButton::clicked, this, [this] { OpTraspaso(); });
    ConectarGuardado(salir_, &QPushButton::clicked, this, [this] { reject(); });

    auto* botones = new QHBoxLayout;
    botones->addWidget(codigo_);
    botones->addStretch();
    botones->addWidget(inicio_);
    botones->addWidget(salir_);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(anios);
    principal->addLayout(rejilla);
    principal->addWidget(modo_);
    principal->addWidget(aviso_);
    principal->addWidget(nota);
    principal->addLayout(botones);
    AjustarAPantalla(this);
}

TraspasoEjer::~TraspasoEjer() {
    CerrarBDTras();
}

// Runs its checks only on the first show. Each way out closes through a zero timer, so reject runs
// from the event loop after showEvent has returned.
void TraspasoEjer::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_)
        return;
    activada_ = true;
    CentrarFormulario(this);
    const QString ruk15 = EjercicioAnterior::RutaDatos(PathDatos);
    if (!QFileInfo(ruk15).isFile()) {
        Dialogos::Informacion(QStringLiteral("No es necesario realizar el traspaso de datos."));
        QTimer::singleShot(0, this, [this] { reject(); });
        return;
    }
    if (EsFicheroJet(ruk15)) {
        Dialogos::Mensaje(QStringLiteral("El fichero ") + ruk15 +
                              QStringLiteral(" es una base de datos de Access del programa "
                                             "anterior y este programa no puede leerla: el "
                                             "traspaso de datos no es posible."),
                          Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion,
                          QStringLiteral("Información"));
        QTimer::singleShot(0, this, [this] { reject(); });
        return;
    }
    if (!AbrirBDTras()) {
        QTimer::singleShot(0, this, [this] { reject(); });
        return;
    }
    // The upper limit defaults to nine Z's, the field's full length, so only Desde needs to be
    // typed.
    codigos_[1]->setText(QStringLiteral("ZZZZZZZZZ"));
    codigos_[0]->setFocus(Qt::OtherFocusReason);
    PunteroPorDefecto();
}

// Returns false when opening failed and was not retried; anterior_ then stays empty, and
// OpTraspaso and BrwLlamadaTE do nothing.
bool TraspasoEjer::AbrirBDTras() {
    const bool abiertas = ConReintento(kVentanaTraspaso, QStringLiteral("AbrirBDTras%()"), QString(), [&] {
        anterior_ = std::make_unique<EjercicioAnterior>(PathDatos);
    });
    if (!abiertas)
        CerrarBDTras();
    return abiertas;
}

// Destroying the EjercicioAnterior closes last year's databases and their workspace; an empty
// pointer is just left empty.
void TraspasoEjer::CerrarBDTras() {
    anterior_.reset();
}

void TraspasoEjer::OpTraspaso() {
    codigos_[0]->setFocus(Qt::OtherFocusReason);
    // Failures are cleared before every run, so the final report covers this run only.
    fallidos_.clear();
    if (!anterior_)
        return;
    const QString desde = codigos_[0]->text().trimmed();
    const QString hasta = codigos_[1]->text().trimmed();
    // Only both limits empty are refused; a single empty limit is passed on to the range query as
    // it is.
    if (desde.isEmpty() && hasta.isEmpty()) {
        Dialogos::Informacion(QStringLiteral("Se ha de informar algún valor entre los límites."));
        return;
    }
    // Codes of last year's general database within the limits, the Codigo column only.
    const ConsultaSql consulta =
        ConsultaContribuyentesEnRango(QStringLiteral("Codigo"), {QStringLiteral("Codigo")},
                                      RangoCodigos{desde, hasta});
    // Each row's first column is collected as text; returning true keeps the walk going.
    const auto leidos = ConReintento(kVentanaTraspaso, QStringLiteral("OpTraspaso()"), QString(), [&] {
        QStringList r;
        anterior_->general().recorrerFilas(consulta.sql, consulta.parametros,
                                           [&](const QVector<QVariant>& f) {
                                               r << f[0].toString();
                                               return true;
                                           });
        return r;
    });
    if (!leidos)
        return;
    if (leidos->isEmpty()) {
        Dialogos::Informacion(QStringLiteral("No existen códigos entre los límites seleccionados."));
        return;
    }
    // One paragraph: the message box wraps it to its own width, line breaks of a fixed width
    // would leave it ragged.
    const QString aviso =
        QStringLiteral("** MUY IMPORTANTE **\r\n\r\n"
                       "De acuerdo con la Orden Ministerial de módulos para 2016, este traspaso "
                       "convierte las actividades del grupo 3, 4 y 5 que desaparecen de Estimación "
                       "Objetiva, en actividades en Estimación Directa Simplificada, y del Régimen "
                       "Simplificado de IVA a Régimen General.") +
        QString(10, u' ');
    // Anything but Aceptar abandons the whole run before any code is touched.
    if (Dialogos::Mensaje(aviso, Dialogos::Botones::AceptarCancelar + Dialogos::Icono::Informacion,
                          QStringLiteral("Traspaso de datos")) != Dialogos::Respuesta::Aceptar)
        return;

    const FicherosTraspaso modo =
        modo_->currentIndex() == 1 ? FicherosTraspaso::Solo347 : FicherosTraspaso::Todos;
    QStringList ausentes;
    codigo_->clear();
    codigo_->show();
    // The wait pointer lives for one code; the question dialog below puts the normal pointer back,
    // and the next code sets the wait pointer again.
    for (const QString& leido : *leidos) {
        PunteroEspera espera;
        // A code that CodigoTraspaso rejects is shown raw and recorded as a failure without
        // touching any database.
        const QString codigo = CodigoTraspaso(leido);
        codigo_->setText(codigo.isEmpty() ? leido : codigo);
        // Lets the label repaint while keeping clicks and keys out, so the running loop cannot be
        // re-entered.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (codigo.isEmpty()) {
            fallidos_ << leido.trimmed() + QStringLiteral(": no es un código válido");
            continue;
        }
        if (aviso_->isChecked()) {
            QString pregunta;
            if (const auto dia = DiaHoraTraspasado(DbDatos, codigo)) {
                pregunta = QStringLiteral("El código ") + codigo + QStringLiteral(" ya existe.\r") +
                           QStringLiteral("Este código se traspasó el ") + *dia +
                           QStringLiteral("\r\r¿Desea traspasarlo otra vez?");
            } else if (modo == FicherosTraspaso::Todos && TieneDatosDelAnio(DbDatos, codigo)) {
                // Never transferred, but the year already has its data: they would be replaced.
                pregunta = QStringLiteral("El código ") + codigo + QStringLiteral(" ya existe.\r") +
                           QStringLiteral("Este código ya tiene datos en el ejercicio 2016, que "
                                          "el traspaso sustituye.") +
                           QStringLiteral("\r\r¿Desea traspasarlo?");
            }
            if (!pregunta.isEmpty()) {
                PunteroPorDefecto();
                const auto r = Dialogos::Mensaje(pregunta,
                                                 Dialogos::Botones::SiNoCancelar +
                                                     Dialogos::Icono::Pregunta,
                                                 QStringLiteral("Información"));
                // Cancelar stops the remaining codes but still reaches the reports below; No skips
                // this code without recording a failure.
                if (r == Dialogos::Respuesta::Cancelar)
                    break;
                if (r != Dialogos::Respuesta::Si)
                    continue;
            }
        }
        // An empty result means the transfer raised and no retry succeeded; TraspasarFicheros has
        // then rolled the code back. The moment is taken afresh for each code.
        const auto hecho = ConReintento(kVentanaTraspaso, QStringLiteral("TraspasarFicheros()"), codigo, [&] {
            return TraspasarFicheros(Espacio(), DbGeneral, DbDatos, *anterior_, codigo, modo,
                                     Ahora(), ausentes);
        });
        if (!hecho)
            fallidos_ << codigo + QStringLiteral(": no se ha podido copiar");
        else if (!hecho->traspasado)
            fallidos_ << codigo + QStringLiteral(": ") + hecho->motivo;
    }
    // Requeried so an open Contribuyentes recordset sees the rows the transfer added.
    if (RsContribuyentes.isOpen())
        ConReintento(kVentanaTraspaso, QStringLiteral("OpTraspaso()"), QStringLiteral("Contribuyentes"),
                     [] { RsContribuyentes.requery(); });
    PunteroPorDefecto();
    // TraspasarFicheros adds each missing table once, so each gets one line naming this year's
    // data file.
    if (!ausentes.isEmpty()) {
        QStringList lineas;
        for (const QString& tabla : ausentes)
            lineas << QStringLiteral("No existe la tabla '") + tabla +
                          QStringLiteral("' en la base de datos ") + RutaDatos();
        Dialogos::Informacion(lineas.join(QStringLiteral("\r\n")));
    }
    if (!fallidos_.isEmpty())
        Dialogos::Mensaje(QStringLiteral("No se han traspasado estos códigos, que quedan como "
                                         "estaban:\r\n") +
                              fallidos_.join(QStringLiteral("\r\n")),
                          Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion,
                          QStringLiteral("Traspaso de datos"));
    // The closing message is shown even when every code failed.
    Dialogos::Informacion(
        QStringLiteral("El traspaso de datos del ejercicio anterior ha finalizado."));
    codigo_->hide();
}

// Only the name EntradaDatos has a list defined; any other name is reported and yields an empty
// code.
QString TraspasoEjer::BrwLlamadaTE(const QString& nombre) {
    if (nombre != u"EntradaDatos") {
        Dialogos::Mensaje(nombre + QStringLiteral(" no tiene definido el Brw"));
        return QString();
    }
    if (!anterior_)
        return QString();
    const QString sql = QStringLiteral("SELECT Codigo, Nif, Apellido1, Apellido2, Nombre FROM "
                                       "[Contribuyentes] WHERE Apl1 = 1 ORDER BY Codigo");
    PunteroEspera espera;
    // The rows are counted first so that an empty list gives a message rather than an empty
    // browser.
    const auto filas = ConReintento(kVentanaTraspaso, QStringLiteral("BrwLlamadaTE%()"), QString(), [&] {
        return anterior_->general().contarFilas(sql, {});
    });
    if (!filas)
        return QString();
    if (*filas == 0) {
        PunteroPorDefecto();
        Dialogos::Mensaje(QStringLiteral("No existe información a presentar."),
                          Dialogos::Botones::Aceptar, QStringLiteral("Buscar"));
        return QString();
    }
    BrwMnt brw(this);
    brw.ponerNombre(nombre);
    brw.setWindowTitle(QStringLiteral("Búsqueda de Clientes en el ejercicio 2015  (sólo de esta "
                                      "aplicación)"));
    brw.ponerOrigen(anterior_->general(), sql);
    brw.ponerColumnas({ColumnaDeBrw(QStringLiteral("Codigo"), QStringLiteral("Código"), 1200),
                       ColumnaDeBrw(QStringLiteral("Nif"), QStringLiteral("Dni"), 1200),
                       ColumnaDeBrw(QStringLiteral("Apellido1"), QStringLiteral("1r Apellido"), 2000),
                       ColumnaDeBrw(QStringLiteral("Apellido2"), QStringLiteral("2º Apellido"), 2000),
                       ColumnaDeBrw(QStringLiteral("Nombre"), QStringLiteral("Nombre"), 1500)});
    brw.dimensionar();
    // Cleared before the browser runs, so an earlier browse's value is not read back, and cleared
    // afterwards so it does not reach the next caller.
    ValorBrw = QVariant();
    PunteroPorDefecto();
    brw.exec();
    // The first field of the chosen row is its Codigo; nothing chosen gives an empty string.
    const QString r = CamposValorBrw().value(0).trimmed();
    ValorBrw = QVariant();
    return r;
}

// Fills the field that last had focus; an empty choice leaves its text. Focus goes back to it in
// both cases, which selects its text again.
void TraspasoEjer::abrirLista() {
    const QString elegido = BrwLlamadaTE(QStringLiteral("EntradaDatos"));
    if (!elegido.isEmpty())
        codigos_[campoLista_]->setText(elegido);
    codigos_[campoLista_]->setFocus(Qt::OtherFocusReason);
}

// i is 0 or 1 for a code field and -1 for any other filtered widget.
bool TraspasoEjer::eventFilter(QObject* objeto, QEvent* evento) {
    const int i = objeto == codigos_[0] ? 0 : objeto == codigos_[1] ? 1 : -1;
    if (i < 0) {
        // Focus on any other filtered widget hides the list button, so it shows only beside the
        // focused code field.
        if (evento->type() == QEvent::FocusIn)
            lista_->hide();
        return QDialog::eventFilter(objeto, evento);
    }
    if (evento->type() == QEvent::FocusIn) {
        // Selection is deferred until the field has handled its own focus event; the timer belongs
        // to the field, so it is dropped if the field goes first.
        QTimer::singleShot(0, codigos_[i], [campo = codigos_[i]] { SeleccionarTexto(campo); });
        campoLista_ = i;
        rejilla_->addWidget(lista_, i, 2);
        lista_->show();
        // Returning false lets the field still take the focus event.
        return false;
    }
    if (evento->type() != QEvent::KeyPress)
        return false;
    auto* e = static_cast<QKeyEvent*>(evento);
    if ((e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_L) {
        abrirLista();
        return true;
    }
    // Enter in Hasta starts the transfer; Enter in Desde is handed to TeclasNavegacion. Either way
    // the field does not see the key.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (i == 1) {
            OpTraspaso();
            return true;
        }
        int tecla = e->key();
        TeclasNavegacion(tecla, e->modifiers());
        return true;
    }
    return false;
}

// Reached from Salir, from Escape and from the timers in showEvent; the databases are closed
// before the dialog closes.
void TraspasoEjer::reject() {
    CerrarBDTras();
    PunteroPorDefecto();
    QDialog::reject();
}

// Each opening builds a fresh modal dialog on the stack, so its destructor closes last year's
// databases once exec returns.
void RegistrarTraspasoEjer() {
    Opciones::Registrar(kVentanaTraspaso, [](const Apertura&) {
        TraspasoEjer ventana(QApplication::activeWindow());
        ventana.exec();
    });
}
