#include "taxpayers/importes_trimestrales.h"

#include "core/campos_entrada.h"
#include "core/filtro_campo.h"
#include "core/paso_salida.h"
#include "core/propiedades_control.h"
#include "maintenance/conversion_campo.h"
#include "maintenance/diccionario_campos.h"
#include "platform/error_sistema.h"
#include "platform/text/formato.h"
#include "platform/text/importe.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/puntero.h"
#include "taxpayers/pie_dialogo.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

Importe LeerTrimestre(const QString& texto) {
    return LeerImporte(texto.trimmed()).value_or(Importe());
}

} // namespace

int GrupoDeCampoAnual(int campo) {
    for (int g = 0; g < int(kGruposTrimestrales.size()); ++g)
        if (kGruposTrimestrales[g].campoAnual == campo)
            return g;
    return -1;
}

QString ImporteTrimestral(const QString& texto) {
    return ImporteConMiles(LeerTrimestre(texto));
}

QString TotalTrimestres(const QStringList& trimestres) {
    Importe total;
    for (const QString& t : trimestres)
        total += LeerTrimestre(t);
    return ImporteConMiles(total);
}

ImportesTrimestrales::ImportesTrimestrales(VentanaCampos& cliPro, int campo, QWidget* padre)
    : QDialog(padre), cliPro_(cliPro) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("ImportesTrimestrales"));
    setWindowTitle(QStringLiteral("Desglose volumen Compras / Ventas / T.Inmuebles por trimestre"));

    auto* rejilla = new QGridLayout;
    for (int t = 0; t < 4; ++t)
        rejilla->addWidget(new QLabel(QString::number(t + 1) + QStringLiteral("º Trimestre"), this),
                           0, t + 1, Qt::AlignCenter);
    rejilla->addWidget(new QLabel(QStringLiteral("Totales"), this), 0, 5, Qt::AlignCenter);
    for (int g = 0; g < int(kGruposTrimestrales.size()); ++g) {
        rejilla->addWidget(new QLabel(QString::fromUtf8(kGruposTrimestrales[g].rotulo), this),
                           g + 1, 0);
        for (int t = 0; t < 4; ++t) {
            const int i = g * 4 + t;
            auto* caja = new QLineEdit(this);
            caja->setObjectName(u"Cmp" + QString::number(i));
            caja->setAlignment(Qt::AlignRight);
            PonerIndiceControl(caja, i);
            campos_[i] = caja;
            rejilla->addWidget(caja, g + 1, t + 1);
        }
        totales_[g] = new QLabel(this);
        totales_[g]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totales_[g]->setFrameShape(QFrame::Panel);
        totales_[g]->setMinimumWidth(110);
        rejilla->addWidget(totales_[g], g + 1, 5);
    }
    auto* fila = PieAceptarSalir(this, botones_, [this] { aceptar(); });
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(rejilla);
    todo->addLayout(fila);

    DefineCamposMnt(*this);
    for (QLineEdit* caja : campos_) {
        FiltroCampo::Instalar(caja);
        caja->installEventFilter(this);
        caja->setEnabled(false);
        // Only typed quarters make the total, whichever way their box is left or at "&Aceptar":
        // an untouched field must not replace an annual amount that has no breakdown.
        PasoSalida::Instalar(caja, vive(), [this] {
            sumar();
            return true;
        });
    }
    if (const int g = GrupoDeCampoAnual(campo); g >= 0)
        for (int t = 0; t < 4; ++t)
            campos_[g * 4 + t]->setEnabled(true);
}

QLineEdit* ImportesTrimestrales::Cmp(int indice) const {
    return indice >= 0 && indice < int(campos_.size()) ? campos_[indice] : nullptr;
}

QLabel* ImportesTrimestrales::LbImp(int grupo) const {
    return grupo >= 0 && grupo < int(totales_.size()) ? totales_[grupo] : nullptr;
}

QPushButton* ImportesTrimestrales::CmOp(int indice) const {
    return indice >= 0 && indice < int(botones_.size()) ? botones_[indice] : nullptr;
}

void ImportesTrimestrales::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_)
        return;
    activada_ = true;
    const auto texto = [this](int campo) {
        const QLineEdit* c = cliPro_.Cmp(campo);
        return c ? c->text() : QString();
    };
    for (int i = 0; i < int(campos_.size()); ++i)
        campos_[i]->setText(ImporteTrimestral(texto(46 + i)));
    for (int g = 0; g < int(kGruposTrimestrales.size()); ++g)
        totales_[g]->setText(ImporteTrimestral(texto(kGruposTrimestrales[g].campoAnual)));
    PunteroPorDefecto();
}

bool ImportesTrimestrales::eventFilter(QObject* objeto, QEvent* evento) {
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    if (caja && Cmp(IndiceControl(caja)) == caja) {
        if (evento->type() == QEvent::FocusIn) {
            FormatearCampo(caja, false);
            SeleccionarTexto(caja);
        } else if (evento->type() == QEvent::FocusOut &&
                   static_cast<QFocusEvent*>(evento)->reason() != Qt::ActiveWindowFocusReason &&
                   static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason) {
            FormatearCampo(caja, true);
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void ImportesTrimestrales::sumar() {
    // A group shows its annual amount until one of its quarters has been left.
    for (int g = 0; g < int(kGruposTrimestrales.size()); ++g) {
        if (!campos_[g * 4]->isEnabled())
            continue;
        QStringList trimestres;
        for (int t = 0; t < 4; ++t)
            trimestres << campos_[g * 4 + t]->text();
        try {
            totales_[g]->setText(TotalTrimestres(trimestres));
        } catch (const ErrorSistema&) {
            Dialogos::Mensaje(
                QStringLiteral("El valor introducido o calculado es muy grande para el campo."),
                Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                QStringLiteral("Información"));
            return;
        }
    }
}

void ImportesTrimestrales::aceptar() {
    // A quarter typed and not left (the Alt letter leaves no box) is in its total too.
    EjecutarPasosPendientes(this);
    bool cambiado = false;
    const auto escribir = [&](int campo, const QString& texto) {
        QLineEdit* c = cliPro_.Cmp(campo);
        if (!c)
            return;
        cambiado = cambiado || c->text() != texto;
        c->setText(texto);
    };
    for (int i = 0; i < int(campos_.size()); ++i)
        escribir(46 + i, campos_[i]->text());
    for (int g = 0; g < int(kGruposTrimestrales.size()); ++g)
        escribir(kGruposTrimestrales[g].campoAnual, totales_[g]->text());
    // Written behind the fields' backs: the record is marked, so leaving asks to save it.
    if (cambiado)
        if (auto* registro = dynamic_cast<VentanaMantenimiento*>(&cliPro_))
            PonerTag(registro->LbOp(1), QStringLiteral("*"));
    accept();
}
