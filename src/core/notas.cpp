#include "core/notas.h"

#include "core/aplicacion_guardada.h"
#include "core/propiedades_control.h"
#include "core/rutinas_ventanas.h"
#include "core/ventana_mantenimiento.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/twips.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kCampoCodigo = 0;
constexpr int kCampoNotas = 20;
constexpr quint32 kCremaNotas = 0xD5EEFC;
constexpr quint32 kNaranja = 0x31AAF0;
constexpr quint32 kRelleno = 0x9BD4FF;

QString TextoOrigen(const VentanaCampos& ventana, int indice) {
    const QLineEdit* campo = ventana.Cmp(indice);
    return campo ? campo->text() : QString();
}

} // namespace

Notas::Notas(VentanaCampos& origen, const QString& titulo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), origen_(origen),
      titulo_(titulo), codigo_(TextoOrigen(origen, kCampoCodigo)) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("Notas"));
    setWindowTitle(QStringLiteral("Notas"));
    setModal(true);
    setFixedSize(TwipsAPixeles(QSize(8850, 4815)));

    lbCodigo_ = new QLabel(this);
    lbCodigo_->setObjectName(QStringLiteral("LbCodigo"));
    lbCodigo_->setFont(QFont(QStringLiteral("Arial"), 10));
    lbCodigo_->setStyleSheet(QStringLiteral("QLabel { color: black; background: %1; "
                                            "border: 1px solid %2; border-radius: 6px; "
                                            "padding: 3px 6px; }")
                                 .arg(ColorDesdeBgr(kNaranja).name(),
                                      ColorDesdeBgr(kRelleno).name()));

    cmp_ = new QPlainTextEdit(this);
    cmp_->setObjectName(QStringLiteral("Cmp0"));
    cmp_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont letra = cmp_->font();
    letra.setPointSizeF(9.75);
    cmp_->setFont(letra);
    QPalette paleta = cmp_->palette();
    paleta.setColor(QPalette::Base, ColorDesdeBgr(kCremaNotas));
    paleta.setColor(QPalette::Text, Qt::darkGray);
    cmp_->setPalette(paleta);
    cmp_->installEventFilter(this);

    const char* textos[] = {"Cancelar", "Aceptar"};
    const char* consejos[] = {" Esc  Cancelar ", " Ctrl+A  Aceptar "};
    for (int i = 0; i < 2; ++i) {
        lbOp_[i] = new QToolButton(this);
        lbOp_[i]->setObjectName(QStringLiteral("LbOp%1").arg(i));
        lbOp_[i]->setText(QString::fromUtf8(textos[i]));
        lbOp_[i]->setToolTip(QString::fromUtf8(consejos[i]));
        lbOp_[i]->setAutoRaise(true);
        lbOp_[i]->setFocusPolicy(Qt::NoFocus);
    }
    connect(lbOp_[1], &QToolButton::clicked, this, &Notas::accept);
    connect(lbOp_[0], &QToolButton::clicked, this, &Notas::reject);

    auto* botones = new QHBoxLayout;
    botones->addWidget(lbCodigo_, 1);
    botones->addWidget(lbOp_[1]);
    botones->addWidget(lbOp_[0]);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(botones);
    todo->addWidget(cmp_);
    CentrarFormulario(this);
}

bool Notas::Editar(VentanaCampos& origen, const QString& titulo) {
    if (TextoOrigen(origen, kCampoCodigo).trimmed().isEmpty())
        return false;
    const PunteroEspera espera;
    Notas ventana(origen, titulo, origen.formulario());
    bool cambiadas = false;
    ConectarGuardado(&ventana, &Notas::notasCambiadas, &ventana, [&] { cambiadas = true; });
    ventana.exec();
    return cambiadas;
}

QToolButton* Notas::LbOp(int indice) const {
    return indice == 0 || indice == 1 ? lbOp_[indice] : nullptr;
}

void Notas::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    lbCodigo_->setText(titulo_);
    cmp_->setPlainText(TextoOrigen(origen_, kCampoNotas));
    cmp_->setFocus();
    PunteroPorDefecto();
}

bool Notas::eventFilter(QObject* objeto, QEvent* evento) {
    // Ctrl+A accepts even from the text box, which would otherwise select all of it.
    if (objeto == cmp_ && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_A && tecla->modifiers() == Qt::ControlModifier) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void Notas::accept() {
    QLineEdit* campo = origen_.Cmp(kCampoNotas);
    if (campo && campo->text() != cmp_->toPlainText()) {
        campo->setText(cmp_->toPlainText());
        if (auto* mantenimiento = dynamic_cast<VentanaMantenimiento*>(&origen_))
            PonerTag(mantenimiento->LbOp(1), QStringLiteral("*"));
        Q_EMIT notasCambiadas();
    }
    QDialog::accept();
}
