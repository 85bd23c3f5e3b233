/*
 * A modal calculator dialog that puts a grid of buttons over an EstadoCalculadora, which holds the
 * arithmetic and the display text. Every button click and every typed key goes through pulsar,
 * which hands the button to the state and copies the state's display into the readout. An event
 * filter on the dialog and on each of its buttons turns keys into clicks, so the state changes
 * only through a click. Aceptar presses "=" and then leaves the display in ValorBrw; every other
 * way out leaves "*" there, and Mostrar reads ValorBrw back as a number.
 */
#include "core/calculadora.h"

#include "core/aplicacion_guardada.h"
#include "core/globales.h"
#include "platform/text/formato.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/twips.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// The display's background, light yellow.
constexpr quint32 kFondoPantalla = 0xC0FFFF;

} // namespace

Calculadora::Calculadora(const QString& tag, QWidget* parent) : QDialog(parent), estado_(tag) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("Calculadora"));
    setWindowTitle(QStringLiteral("Calculadora"));
    setModal(true);

    auto* rejilla = new QGridLayout(this);
    rejilla->setSizeConstraint(QLayout::SetFixedSize); // a fixed border

    readout_ = new QLabel(estado_.pantalla(), this);
    readout_->setObjectName(QStringLiteral("Readout"));
    readout_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    readout_->setFrameShape(QFrame::Panel);
    readout_->setFrameShadow(QFrame::Sunken);
    readout_->setMinimumHeight(TwipsAPixeles(400));
    QFont negrita = readout_->font();
    negrita.setBold(true);
    readout_->setFont(negrita);
    QPalette paleta = readout_->palette();
    paleta.setColor(QPalette::Window, ColorDesdeBgr(kFondoPantalla));
    readout_->setPalette(paleta);
    readout_->setAutoFillBackground(true);
    rejilla->addWidget(readout_, 0, 0, 1, 4);

    for (int i = 0; i < 10; ++i) {
        // Each digit button gets the Boton whose value is the digit itself, which is what lets
        // BotonDe index number_ directly.
        number_[i] = crearBoton(QString::number(i), static_cast<EstadoCalculadora::Boton>(i));
        number_[i]->setObjectName(QStringLiteral("Number%1").arg(i));
    }
    const QString operadores[5] = {QStringLiteral("/"), QStringLiteral("+"), QStringLiteral("x"),
                                   QStringLiteral("-"), QStringLiteral("=")};
    const EstadoCalculadora::Boton botonesOperador[5] = {
        EstadoCalculadora::Boton::Dividir, EstadoCalculadora::Boton::Sumar,
        EstadoCalculadora::Boton::Multiplicar, EstadoCalculadora::Boton::Restar,
        EstadoCalculadora::Boton::Igual};
    // operator_ is filled in the order of botonesOperador; BotonDe finds an operator at its Boton
    // value minus Dividir, so this order has to match the enum's.
    for (int i = 0; i < 5; ++i) {
        operator_[i] = crearBoton(operadores[i], botonesOperador[i]);
        operator_[i]->setObjectName(QStringLiteral("Operator%1").arg(i));
    }
    const struct {
        const char* titulo;
        const char* nombre;
        EstadoCalculadora::Boton boton;
    } otros[5] = {{".", "PDecimal", EstadoCalculadora::Boton::Punto},
                  {"%", "Percent", EstadoCalculadora::Boton::Porcentaje},
                  {"C", "Cancel", EstadoCalculadora::Boton::Borrar},
                  {"CE", "CancelEntry", EstadoCalculadora::Boton::BorrarEntrada},
                  {"V", "Importar", EstadoCalculadora::Boton::Importar}};
    // otros_ keeps the order point, %, C, CE, V, which BotonDe reaches at the Boton value minus
    // Punto; otros_[4] is the V button.
    for (int i = 0; i < 5; ++i) {
        otros_[i] = crearBoton(QString::fromLatin1(otros[i].titulo), otros[i].boton);
        otros_[i]->setObjectName(QString::fromLatin1(otros[i].nombre));
    }
    otros_[4]->setToolTip(QStringLiteral("Traer el valor del campo"));

    // C CE V /
    // 7 8 9 x
    // 4 5 6 -
    // 1 2 3 +
    // 0 . % =
    rejilla->addWidget(otros_[2], 1, 0);
    rejilla->addWidget(otros_[3], 1, 1);
    rejilla->addWidget(otros_[4], 1, 2);
    rejilla->addWidget(operator_[0], 1, 3);
    // Digits 1 to 9 fill rows 4 up to 2, three to a row: 1 lands at row 4 column 0, 5 at row 3
    // column 1, and 9 at row 2 column 2.
    for (int i = 1; i <= 9; ++i)
        rejilla->addWidget(number_[i], 4 - (i - 1) / 3, (i - 1) % 3);
    rejilla->addWidget(operator_[2], 2, 3);
    rejilla->addWidget(operator_[3], 3, 3);
    rejilla->addWidget(operator_[1], 4, 3);
    rejilla->addWidget(number_[0], 5, 0);
    rejilla->addWidget(otros_[0], 5, 1);
    rejilla->addWidget(otros_[1], 5, 2);
    rejilla->addWidget(operator_[4], 5, 3);

    cmOp_[0] = new QPushButton(QStringLiteral("Aceptar"), this);
    cmOp_[0]->setObjectName(QStringLiteral("CmOp0"));
    cmOp_[1] = new QPushButton(QStringLiteral("Cancelar"), this);
    cmOp_[1]->setObjectName(QStringLiteral("CmOp1"));
    cmOp_[1]->setAutoDefault(false);
    rejilla->addWidget(cmOp_[0], 6, 0, 1, 2);
    rejilla->addWidget(cmOp_[1], 6, 2, 1, 2);
    ConectarGuardado(cmOp_[0], &QPushButton::clicked, this, &Calculadora::aceptar);
    connect(cmOp_[1], &QPushButton::clicked, this, &Calculadora::reject);

    // With no field behind it there is nothing to bring in nor to answer.
    const bool conCampo = estado_.importable();
    otros_[4]->setEnabled(conCampo);
    cmOp_[0]->setEnabled(conCampo);
    cmOp_[0]->setDefault(conCampo);
    cmOp_[0]->setAutoDefault(conCampo);

    // The filter goes on every button as well as on the dialog, because a key goes first to
    // whichever button has the focus.
    installEventFilter(this);
    for (QPushButton* boton : findChildren<QPushButton*>())
        boton->installEventFilter(this);
}

// The starting value becomes the tag; an accepted window answers what ValorBrw reads as, and
// nothing when that text does not read as a number.
std::optional<double> Calculadora::Mostrar(double inicial, QWidget* parent) {
    Calculadora ventana(FormatearNumero(inicial, u"General Number"), parent);
    if (ventana.exec() != QDialog::Accepted) return std::nullopt;
    return LeerNumero(ValorBrw.toString());
}

// No result is read; a window closed without Aceptar still passes through reject, which sets
// ValorBrw to "*".
void Calculadora::MostrarSimple(QWidget* parent) {
    Calculadora ventana(QString(), parent);
    ventana.exec();
}

// Maps a Boton to its widget by the enum's three ranges: up to N9 the digits, up to Igual the
// operators, and the rest otros_.
QPushButton* Calculadora::BotonDe(EstadoCalculadora::Boton boton) const {
    const int n = static_cast<int>(boton);
    if (n <= static_cast<int>(EstadoCalculadora::Boton::N9)) return number_[n];
    if (n <= static_cast<int>(EstadoCalculadora::Boton::Igual))
        return operator_[n - static_cast<int>(EstadoCalculadora::Boton::Dividir)];
    return otros_[n - static_cast<int>(EstadoCalculadora::Boton::Punto)];
}

QPushButton* Calculadora::crearBoton(const QString& titulo, EstadoCalculadora::Boton boton) {
    auto* b = new QPushButton(titulo, this);
    // Enter belongs to "Aceptar" whatever button has the focus.
    b->setAutoDefault(false);
    b->setMinimumWidth(TwipsAPixeles(600));
    ConectarGuardado(b, &QPushButton::clicked, this, [this, boton] { pulsar(boton); });
    return b;
}

// Every press, whether from a click or a key, ends here. The readout is refreshed before any
// division-by-zero message, so the message shows over the new display.
void Calculadora::pulsar(EstadoCalculadora::Boton boton) {
    const EstadoCalculadora::Aviso aviso = estado_.pulsar(boton);
    readout_->setText(estado_.pantalla());
    if (aviso == EstadoCalculadora::Aviso::DivisionPorCero)
        Dialogos::Mensaje(QStringLiteral("No se puede dividir por cero."),
                          Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion, windowTitle());
}

// Key presses sent to the dialog or to one of its direct children go to tecla, whose answer
// decides whether Qt delivers them any further.
bool Calculadora::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress && (objeto == this || objeto->parent() == this))
        return tecla(static_cast<QKeyEvent*>(evento));
    return QDialog::eventFilter(objeto, evento);
}

bool Calculadora::tecla(QKeyEvent* evento) {
    switch (evento->key()) {
    // Enter, Return and Insert are always swallowed. They click Aceptar only when it is enabled,
    // so they never press the button that has the focus.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Insert:
        if (cmOp_[0]->isEnabled()) cmOp_[0]->click();
        return true;
    // Escape goes through the Cancelar button, and so through reject.
    case Qt::Key_Escape:
        cmOp_[1]->click();
        return true;
    default:
        break;
    }
    const QString texto = evento->text();
    if (texto.size() != 1 || !texto[0].isPrint())
        return false; // Tab, arrows and shortcuts keep their usual work
    // Any other single printable key is swallowed whether or not it names a button. A key that
    // does name an enabled button moves the focus there before clicking it.
    if (const auto boton = EstadoCalculadora::BotonDeTecla(texto[0])) {
        QPushButton* b = BotonDe(*boton);
        if (b->isEnabled()) {
            b->setFocus();
            b->click();
        }
    }
    return true;
}

void Calculadora::aceptar() {
    // Pressing "=" first lets the state finish whatever is pending, so ValorBrw gets the display
    // as it stands after that.
    pulsar(EstadoCalculadora::Boton::Igual);
    ValorBrw = estado_.pantalla();
    accept();
}

// Every way out other than Aceptar ends here: the Cancelar button, Escape, and closing the window.
// Each of them leaves "*" in ValorBrw.
void Calculadora::reject() {
    ValorBrw = QStringLiteral("*");
    QDialog::reject();
}
