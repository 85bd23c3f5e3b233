#include "maintenance/ficha.h"

#include "core/aplicacion_guardada.h"
#include "core/boton_op.h"
#include "core/propiedades_control.h"
#include "core/rutinas_gen.h"
#include "core/tratar_error.h"
#include "maintenance/listar_ficha.h"
#include "platform/error_sistema.h"
#include "platform/report/destino_impresion.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/puntero.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kModuloFicha = QStringLiteral("Rutinas Impreso");
constexpr int kNoResidentes = 9;
constexpr int kPerceptores = 12;

const char* const kTitulos[Ficha::kCajas] = {
    "Contribuyentes",        "Socios",        "Módulos Empresariales", "Módulos Agrarios",
    "Actividades Directas",  "I.V.A.",        "Clientes - Proveedores", "Conceptos",
    "Bienes de Inversión",   "No Residentes 214", "I.G.I.C.",         "Representantes",
    "Perceptores 190"};

} // namespace

Ficha::Ficha(const QString& codigo, const QString& nombre, QWidget* padre) : QDialog(padre) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("Ficha"));
    setWindowTitle(QStringLiteral("Listado de la Ficha"));
    PonerTag(this, codigo);
    setProperty("Parametros", nombre);

    auto* general = new QVBoxLayout(this);
    shCod_ = new QFrame(this);
    shCod_->setObjectName(QStringLiteral("ShCod"));
    shCod_->setFrameShape(QFrame::Box);
    auto* caja = new QHBoxLayout(shCod_);
    lbCod_ = new QLabel(shCod_);
    lbCod_->setObjectName(QStringLiteral("LbCod"));
    QFont negrita = lbCod_->font();
    negrita.setBold(true);
    lbCod_->setFont(negrita);
    caja->addWidget(lbCod_);
    general->addWidget(shCod_);

    auto* rejilla = new QGridLayout;
    int fila = 0;
    for (int i = 0; i < kCajas; ++i) {
        auto* ch = new QCheckBox(QString::fromUtf8(kTitulos[i]), this);
        ch->setObjectName(QStringLiteral("ChOp%1").arg(i));
        PonerIndiceControl(ch, i);
        ch->setChecked(true);
        chOp_[i] = ch;
        if (i == kNoResidentes || i == kPerceptores) {
            ch->hide();
            continue;
        }
        rejilla->addWidget(ch, fila / 2, fila % 2);
        ++fila;
    }
    general->addLayout(rejilla);
    portada_ = new QCheckBox(QStringLiteral("&Portada de Presentación"), this);
    portada_->setObjectName(QStringLiteral("OpPortada"));
    general->addWidget(portada_);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    const char* const textos[] = {"&Salir", "&Imprimir"};
    for (int i = 0; i < 2; ++i)
        cmOp_[i] = CrearBotonOp(this, botones, textos[i], i);
    general->addLayout(botones);
    connect(cmOp_[0], &QPushButton::clicked, this, &QDialog::reject);
    ConectarGuardado(cmOp_[1], &QPushButton::clicked, this, [this] { OpImprimir(); });
    adjustSize();
    // The title box as wide as its caption.
    shCod_->setMinimumWidth(lbCod_->sizeHint().width());
    CentrarFormulario(this);
}

QCheckBox* Ficha::ChOp(int indice) const {
    return indice >= 0 && indice < kCajas ? chOp_[indice] : nullptr;
}

QPushButton* Ficha::CmOp(int indice) const {
    return indice >= 0 && indice < 2 ? cmOp_[indice] : nullptr;
}

QString Ficha::codigo() const {
    return Tag(this);
}

QString Ficha::nombre() const {
    return property("Parametros").toString();
}

void Ficha::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    lbCod_->setText(u"Código  " + codigo() + u"  ");
    PunteroPorDefecto();
}

void Ficha::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F1 && evento->modifiers() == Qt::NoModifier) {
        MostrarAyuda();
        return;
    }
    QDialog::keyPressEvent(evento); // Esc leaves
}

void Ficha::OpImprimir() {
    // Only the boxes the user sees count: the hidden one of the non-resident data is always ticked.
    bool alguna = false;
    for (int i = 0; i <= kUltimaSeccionFicha; ++i)
        alguna = alguna || (i != kNoResidentes && chOp_[i]->isChecked());
    if (!alguna) {
        Dialogos::Informacion(QStringLiteral("No hay seleccionado ningún apartado."));
        return;
    }

    const QString cod = codigo();
    const QString titulo = cod + u" - " + nombre();
    std::vector<Informes::Maquetacion> informes;
    // A part that cannot be read goes to the error reporter, which may have it read again; one
    // given up is left out, and the card is then not announced as printed.
    bool completa = true;
    {
        PunteroEspera espera;
        const QString procedimiento = QStringLiteral("ListarSubFicha()");
        if (portada_->isChecked()) {
            const auto m = ConReintento(kModuloFicha, procedimiento, QStringLiteral("Portada"),
                                        [&] { return MaquetarPortada(cod, nombre()); });
            if (m)
                informes.push_back(*m);
            else
                completa = false;
        }
        for (int i = 0; i <= kUltimaSeccionFicha; ++i) {
            if (!chOp_[i]->isChecked())
                continue;
            // A section without rows prints its headings all the same.
            const auto m = ConReintento(kModuloFicha, procedimiento, TituloSeccionFicha(i),
                                        [&] { return MaquetarSeccionFicha(i, cod, titulo); });
            if (!m)
                completa = false;
            else if (*m)
                informes.push_back(**m);
        }
    }
    if (informes.empty()) {
        PunteroPorDefecto();
        return;
    }
    int paginas = 0;
    for (const Informes::Maquetacion& m : informes)
        paginas += m.paginas();

    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(QStringLiteral("Ficha - ") + cod);
    if (!Informes::ElegirDestinoImpresion(impresora, QStringLiteral("Imprimir"), paginas)) return;
    {
        PunteroEspera espera;
        repaint();
        try {
            ImprimirInformesEn(impresora, informes);
        } catch (const ErrorSistema& e) {
            // The card is one print job: what failed printed nothing, and a PDF that could not
            // be written is not announced as sent.
            PunteroPorDefecto();
            TratarError(QStringLiteral("Ficha"), QStringLiteral("OpImprimir()"), e);
            return;
        }
    }
    PunteroPorDefecto();
    if (completa)
        Dialogos::Informacion(QStringLiteral(
            "Listado de la Ficha Contribuyentes enviado a la impresora.\rProceso finalizado."));
}
