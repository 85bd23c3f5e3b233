/*
 * Converts between pesetas and euros in a fixed-size dialog. Each radio button pairs with an edit
 * box. Choosing one clears both boxes, enables the chosen box and disables the other. Each text
 * change in the enabled box rewrites the disabled one through ConversionEuro. Key presses in
 * either box pass through eventFilter and FiltrarTeclaCampo. Two reference tables, built once from
 * the constant lists, show each note, coin and cent amount in pesetas.
 */
#include "core/euro.h"

#include "core/capa_campo.h"
#include "core/aplicacion_guardada.h"
#include "core/campos_entrada.h"
#include "core/conversion_euro.h"
#include "core/propiedades_control.h"
#include "core/rutinas_ventanas.h"
#include "platform/text/formato.h"
#include "platform/ui/ajuste_pantalla.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// What the user may type in each box; the box shown computed takes any length.
constexpr int kLargoTecleado = 12;
// QLineEdit's default maximum length; setText cuts text to the box's maximum, so the computed box
// must not keep the typed limit of 12.
constexpr int kLargoSinLimite = 32767;

// The notes and coins of the reference table, in cents.
constexpr int64_t kBilletesYMonedas[] = {50000, 20000, 10000, 5000, 2000, 1000, 500, 200, 100};
// Amounts in cents: 50000 is the 500 € note.
constexpr int64_t kCentimos[] = {50, 20, 10, 5, 2, 1};

QString PesetasDe(int64_t centimos) {
    return FormatearNumero(
        static_cast<double>(ConversionEuro::EurosAPesetas(Importe::desdeCentimos(centimos))),
        u"#,##0");
}

} // namespace

Euro::Euro(QWidget* parent) : QDialog(parent) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("Euro"));
    setWindowTitle(QStringLiteral("Conversiones Pesetas-Euros"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* rejilla = new QGridLayout(this);
    rejilla->setSizeConstraint(QLayout::SetFixedSize);

    auto* conversion = new QGridLayout;
    const QString rotulos[2] = {QStringLiteral("Pesetas"), QStringLiteral("Euros")};
    const QString formatos[2] = {QStringLiteral("N1200"), QStringLiteral("D1202")};
    for (int i = 0; i < 2; ++i) {
        op_[i] = new QRadioButton(rotulos[i], this);
        op_[i]->setObjectName(QStringLiteral("Op%1").arg(i));
        cmp_[i] = new QLineEdit(this);
        cmp_[i]->setObjectName(QStringLiteral("Cmp%1").arg(i));
        cmp_[i]->setAlignment(Qt::AlignRight);
        cmp_[i]->setMaxLength(kLargoTecleado);
        PonerTag(cmp_[i], formatos[i]);
        InstalarCapaCampo(cmp_[i]);
        cmp_[i]->installEventFilter(this);
        conversion->addWidget(op_[i], i, 0);
        conversion->addWidget(cmp_[i], i, 1);
        // Only the button that becomes checked acts; the other's toggled(false) is ignored.
        ConectarGuardado(op_[i], &QRadioButton::toggled, this, [this, i](bool elegida) {
            if (elegida) elegir(i);
        });
        // textChanged also fires on the computed box when convertir writes it; convertir ignores
        // the disabled box, which stops the loop.
        ConectarGuardado(cmp_[i], &QLineEdit::textChanged, this, [this, i] { convertir(i); });
    }
    rejilla->addLayout(conversion, 0, 0);

    auto* botones = new QDialogButtonBox(this);
    QPushButton* salir = botones->addButton(QStringLiteral("&Salir"), QDialogButtonBox::RejectRole);
    salir->setObjectName(QStringLiteral("Command1"));
    salir->setAutoDefault(false);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    rejilla->addWidget(botones, 1, 0, Qt::AlignBottom);

    // The reference table, aligned on a fixed-pitch font.
    const QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const auto tabla = [&](const QString& titulo, const auto& importes, bool centimos,
                           int anchoPesetas) {
        auto* grupo = new QGroupBox(titulo, this);
        auto* filas = new QVBoxLayout(grupo);
        for (const int64_t c : importes) {
            // Euro rows show c / 100 padded to 3, so 50000 is "500 €"; cent rows pad c to 2, so 5
            // is " 5 c".
            const QString importe = centimos ? QStringLiteral("%1 c").arg(c, 2)
                                             : QStringLiteral("%1 €").arg(c / 100, 3);
            auto* fila = new QLabel(
                QStringLiteral("%1   =   %2 ptas").arg(importe).arg(PesetasDe(c), anchoPesetas),
                grupo);
            fila->setFont(fija);
            filas->addWidget(fila);
            referencias_.append(fila);
        }
        filas->addStretch();
        return grupo;
    };
    rejilla->addWidget(tabla(QStringLiteral("Euros"), kBilletesYMonedas, false, 6), 0, 1, 2, 1);
    rejilla->addWidget(tabla(QStringLiteral("Céntimos de €"), kCentimos, true, 2), 0, 2, 2, 1);

    auto* nota = new QLabel(
        QStringLiteral("NOTA: Los valores han sido convertidos a pesetas siguiendo las normas de "
                       "redondeo y teniendo en cuenta el cambio establecido de 1 euro = 166,386 "
                       "ptas."),
        this);
    nota->setWordWrap(true);
    rejilla->addWidget(nota, 2, 0, 1, 3);
}

void Euro::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Only the first showing chooses a box; later showings keep the values.
    if (activada_) return;
    activada_ = true;
    CentrarFormulario(this);
    // setChecked(true) on a checked button emits no toggled, so elegir is called directly instead.
    if (op_[0]->isChecked())
        elegir(0);
    else
        op_[0]->setChecked(true);
}

bool Euro::eventFilter(QObject* objeto, QEvent* evento) {
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    if (!campo) return QDialog::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusIn) {
        // After the focus settles, or the click that brought it would undo the selection.
        QTimer::singleShot(0, campo, &QLineEdit::selectAll);
    } else if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const QString texto = tecla->text();
        // Keys that are not one printable character, Backspace or Enter, or that carry Ctrl or
        // Alt, go through unfiltered.
        if (texto.size() != 1 ||
            !(texto[0].isPrint() || texto[0] == Caracter::Retroceso ||
              texto[0] == Caracter::Intro) ||
            (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        QChar caracter = texto[0];
        FiltrarTeclaCampo(campo, caracter);
        // An unchanged character is processed normally. A null one is swallowed, and a replaced
        // one is inserted in its place.
        if (caracter == texto[0]) return false;
        if (!caracter.isNull()) campo->insert(QString(caracter));
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void Euro::elegir(int indice) {
    const int otro = 1 - indice;
    cmp_[0]->setText(QStringLiteral("0"));
    cmp_[1]->setText(QStringLiteral("0,00"));
    cmp_[indice]->setEnabled(true);
    cmp_[indice]->setMaxLength(kLargoTecleado);
    cmp_[otro]->setEnabled(false);
    // The computed box takes any length, so a long converted value is shown whole.
    cmp_[otro]->setMaxLength(kLargoSinLimite);
    cmp_[indice]->setFocus();
}

void Euro::convertir(int desde) {
    // Only the box the user types in drives the conversion.
    if (!cmp_[desde]->isEnabled()) return;
    if (desde == 0)
        cmp_[1]->setText(ConversionEuro::TextoEuros(cmp_[0]->text()));
    else
        cmp_[0]->setText(ConversionEuro::TextoPesetas(cmp_[1]->text()));
}
