/*
 * A modal year calendar for marking holidays and rest days, and for the seven weekday percentages
 * that share out an amount. Each month is a painted sheet, and each day is a small label laid over
 * its sheet; a framed label is a marked day. The marks live in marcas_, which is loaded from the
 * tag on the first show and toggled by clicks. The percentage fields are checked only on Aceptar.
 * Editar fills the tag and the fields, runs the window, and copies Fiestas and Porcentajes back
 * only after a successful Aceptar.
 */
#include "core/calendario.h"

#include "core/aplicacion_guardada.h"
#include "core/filtro_campo.h"
#include "core/propiedades_control.h"
#include "core/rutinas_ventanas.h"
#include "platform/text/formato.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/twips.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Measures of a month's sheet, in twips.
constexpr int kAltoBanda = 560;
constexpr int kAltoBandaPuntero = 550;
constexpr int kAnchoColumna = 280;
constexpr int kAltoFila = 210;
constexpr int kMargenIzquierdo = 100;
constexpr int kPrimeraFila = 600;
constexpr int kAnchoDia = 290;
constexpr int kAltoDia = 230;
constexpr int kAnchoHoja = 2150;
constexpr int kAltoHoja = 1950;

constexpr quint32 kColorBanda = 0xD5EEFC;
constexpr quint32 kGrisOscuro = 0x404040;
constexpr quint32 kRojoOscuro = 0x0000C0;

// Drawn over columns 0 to 6; the days that fall in column 6 are coloured kRojoOscuro.
const char* const kIniciales[7] = {"L", "M", "X", "J", "V", "S", "D"};

// A month's sheet: the coloured band with its name and the weekday initials; the days are
// labels laid over it.
class HojaMesCalendario : public QWidget {
public:
    // Mouse tracking lets mouseMoveEvent see the pointer with no button held, so the cursor
    // changes as soon as the pointer crosses the band.
    HojaMesCalendario(int mes, QWidget* parent) : QWidget(parent), mes_(mes) {
        setFixedSize(TwipsAPixeles(QSize(kAnchoHoja, kAltoHoja)));
        setMouseTracking(true);
        QPalette paleta = palette();
        paleta.setColor(QPalette::Window, Qt::white);
        setPalette(paleta);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width(), TwipsAPixeles(kAltoBanda)), ColorDesdeBgr(kColorBanda));
        QFont fuente = font();
        fuente.setBold(true);
        p.setFont(fuente);
        p.setPen(ColorDesdeBgr(kGrisOscuro));
        const int base = p.fontMetrics().ascent();
        p.drawText(TwipsAPixeles(220), TwipsAPixeles(80) + base, NombreMes(mes_));
        fuente.setBold(false);
        p.setFont(fuente);
        // Over the day columns.
        for (int n = 0; n < 7; ++n)
            p.drawText(TwipsAPixeles(
                           QRect(n * kAnchoColumna + kMargenIzquierdo, 340, kAnchoDia, kAltoDia)),
                       Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(kIniciales[n]));
    }
    // Over the band the pointer shows the sheet answers clicks.
    void mouseMoveEvent(QMouseEvent* evento) override {
        if (evento->position().y() <= TwipsAPixeles(kAltoBandaPuntero))
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
    }

private:
    int mes_;
};

} // namespace

Calendario::Calendario(QWidget* parent) : QDialog(parent) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("Calendario"));
    setWindowTitle(QStringLiteral("Calendario"));
    setModal(true);

    auto* columna = new QVBoxLayout(this);
    columna->setSizeConstraint(QLayout::SetFixedSize);

    auto* fr = new QFrame(this);
    fr->setObjectName(QStringLiteral("Fr0"));
    auto* meses = new QGridLayout(fr);
    // The twelve sheets fill three rows of four. Month index m goes to row m / 4 and column m % 4,
    // so June (m = 5) sits at row 1, column 1.
    for (int m = 0; m < 12; ++m) {
        pc_[m] = new HojaMesCalendario(m + 1, fr);
        pc_[m]->setObjectName(QStringLiteral("Pc%1").arg(m));
        meses->addWidget(pc_[m], m / 4, m % 4);
        QFont pequena = pc_[m]->font();
        pequena.setPointSizeF(7.5);
        // All day labels of a month share the name Dias<m> and carry their day as control index.
        // diasClick reads the month back from the name and the day from the index.
        for (int d = 1; d <= DiasMesCalendario(m + 1); ++d) {
            auto* dia = new QLabel(QString::number(d), pc_[m]);
            dia->setObjectName(QStringLiteral("Dias%1").arg(m));
            PonerIndiceControl(dia, d);
            dia->setFont(pequena);
            dia->setAlignment(Qt::AlignCenter);
            const CasillaDia casilla = PosicionDia(m + 1, d);
            // The label goes in the cell PosicionDia gives. Column 6, row 2 puts it at x = 6 × 280
            // + 100 = 1780 and y = 600 + 2 × 210 = 1020 twips.
            dia->setGeometry(
                TwipsAPixeles(QRect(casilla.columna * kAnchoColumna + kMargenIzquierdo,
                                    kPrimeraFila + casilla.fila * kAltoFila, kAnchoDia, kAltoDia)));
            if (casilla.columna == 6) {
                QPalette paleta = dia->palette();
                paleta.setColor(QPalette::WindowText, ColorDesdeBgr(kRojoOscuro));
                dia->setPalette(paleta);
            }
            dia->installEventFilter(this);
            // dias_ is indexed by the 0-based month and the 1-based day; the slots past a month's
            // last day are given no label here.
            dias_[m][d] = dia;
        }
    }
    columna->addWidget(fr);

    auto* porcentajes = new QGridLayout;
    auto* rotulo = new QLabel(QStringLiteral("&Porcentajes"), this);
    porcentajes->addWidget(rotulo, 1, 0);
    for (int i = 0; i < 7; ++i) {
        auto* dia = new QLabel(NombreDiaSemana(i + 1), this);
        dia->setText(dia->text().left(1).toUpper() + dia->text().mid(1));
        dia->setAlignment(Qt::AlignCenter);
        porcentajes->addWidget(dia, 0, i + 1);
        cmp_[i] = new QLineEdit(QStringLiteral("0,00"), this);
        cmp_[i]->setObjectName(QStringLiteral("Cmp%1").arg(i));
        cmp_[i]->setAlignment(Qt::AlignRight);
        cmp_[i]->setMaxLength(10);
        cmp_[i]->setFixedWidth(TwipsAPixeles(1100));
        PonerTag(cmp_[i], QStringLiteral("D0602"));
        FiltroCampo::Instalar(cmp_[i]);
        // After the field's own filter, so that it runs first.
        cmp_[i]->installEventFilter(this);
        porcentajes->addWidget(cmp_[i], 1, i + 1);
    }
    // The & in the caption makes Alt+P move the focus to the first percentage field.
    rotulo->setBuddy(cmp_[0]);
    columna->addLayout(porcentajes);

    auto* pie = new QHBoxLayout;
    lbMsg_ = new QLabel(this);
    lbMsg_->setObjectName(QStringLiteral("LbMsg"));
    lbMsg_->setWordWrap(true);
    pie->addWidget(lbMsg_, 1);
    cmOp_[1] = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmOp_[1]->setObjectName(QStringLiteral("CmOp1"));
    cmOp_[0] = new QPushButton(QStringLiteral("&Salir"), this);
    cmOp_[0]->setObjectName(QStringLiteral("CmOp0"));
    for (QPushButton* b : cmOp_) {
        // Enter moves between the percentages; it presses no button.
        b->setAutoDefault(false);
        pie->addWidget(b);
    }
    columna->addLayout(pie);
    ConectarGuardado(cmOp_[1], &QPushButton::clicked, this, &Calendario::aceptar);
    connect(cmOp_[0], &QPushButton::clicked, this, &QDialog::reject);

    lbMsg_->setText(QStringLiteral("Marcar los días festivos y de descanso, así como los "
                                   "porcentajes de reparto del importe entre los días de la "
                                   "semana."));
}

// Fiestas goes in as the tag, which is read only when the window first shows. The percentages go
// in as text with two decimals. Nothing is copied back unless Aceptar passed validation, so Salir
// or Escape leave both arguments as they were.
bool Calendario::Editar(QString& fiestas, std::array<Importe, 7>& porcentajes,
                        const QString& sufijoTitulo, QWidget* parent) {
    Calendario ventana(parent);
    ventana.setWindowTitle(ventana.windowTitle() + sufijoTitulo);
    ventana.setTag(fiestas);
    for (int i = 0; i < 7; ++i)
        ventana.Cmp(i)->setText(FormatearImporte(porcentajes[i], u"0.00"));
    ventana.exec();
    if (!ventana.HayCambios) return false;
    fiestas = ventana.Fiestas;
    porcentajes = ventana.Porcentajes;
    return true;
}

// mes counts from 0 and dia from 1; anything outside 0..11 or 1..31 gives null.
QLabel* Calendario::Dias(int mes, int dia) const {
    if (mes < 0 || mes > 11 || dia < 1 || dia > 31) return nullptr;
    return dias_[mes][dia];
}

// Marks are loaded and drawn on the first show only, so the tag set before exec is the one used,
// and a later show keeps the clicks already made.
void Calendario::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_) return;
    activada_ = true;
    CentrarFormulario(this);
    marcas_.cargar(tag_);
    calendarioAnyo();
}

// Frames each marked day and unframes the rest, with the wait pointer showing; slots without a
// label are skipped.
void Calendario::calendarioAnyo() {
    PunteroEspera espera;
    for (int m = 0; m < 12; ++m) {
        for (int d = 1; d <= 31; ++d) {
            if (QLabel* dia = dias_[m][d])
                dia->setFrameShape(marcas_.marcado(d, m + 1) ? QFrame::Box : QFrame::NoFrame);
        }
    }
}

// Day labels and percentage fields share this filter. A left press on a day label is consumed;
// every other event, and every other object, goes on to QDialog.
bool Calendario::eventFilter(QObject* objeto, QEvent* evento) {
    if (auto* dia = qobject_cast<QLabel*>(objeto)) {
        if (evento->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
            diasClick(dia);
            return true;
        }
        return QDialog::eventFilter(objeto, evento);
    }
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    if (!campo) return QDialog::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::FocusIn:
        // After the focus settles, or the click that brought it would undo the selection.
        QTimer::singleShot(0, campo, &QLineEdit::selectAll);
        break;
    // Leaving a field rewrites it with two decimals; text that does not read as a number becomes
    // 0.
    case QEvent::FocusOut:
        campo->setText(FormatearNumero(LeerNumero(campo->text()).value_or(0.0), u"0.00"));
        break;
    case QEvent::KeyPress:
        // A share of the income is never negative: the sign key does nothing here.
        if (static_cast<QKeyEvent*>(evento)->text() == QStringLiteral("-")) return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

// A hidden label takes no mark. "Dias5" with index 3 is 3 June: the click flips that label's frame
// and records in marcas_ the opposite of what the frame showed.
void Calendario::diasClick(QLabel* dia) {
    if (!dia->isVisible()) return;
    const int mes = dia->objectName().mid(4).toInt() + 1;
    const int d = IndiceControl(dia);
    const bool marcado = dia->frameShape() == QFrame::Box;
    dia->setFrameShape(marcado ? QFrame::NoFrame : QFrame::Box);
    marcas_.marcar(d, mes, !marcado);
}

// On a failure the user is told the reason and the focus returns to the first field, with the
// window left open.
bool Calendario::validar() {
    QStringList textos;
    for (QLineEdit* campo : cmp_)
        textos.append(campo->text());
    const FalloPorcentajes fallo = ValidarPorcentajes(LeerPorcentajes(textos));
    if (fallo == FalloPorcentajes::Ninguno) return true;
    Dialogos::Informacion(MensajePorcentajes(fallo));
    cmp_[0]->setFocus();
    return false;
}

// The percentages are read again from the fields rather than kept from validar. HayCambios is what
// tells Editar to copy Fiestas and Porcentajes back.
void Calendario::aceptar() {
    if (!validar()) return;
    QStringList textos;
    for (QLineEdit* campo : cmp_)
        textos.append(campo->text());
    Fiestas = marcas_.texto();
    Porcentajes = LeerPorcentajes(textos);
    HayCambios = true;
    accept();
}
