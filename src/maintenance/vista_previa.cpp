/*
 * Shows a taxpayer's records across eleven folder sections in one dialog and turns the user's pick
 * into a folder number and a record key. The constructor stores the taxpayer code in the window's
 * Tag and builds a disabled title and a hidden list per section. showEvent reads the Tag once,
 * finds the taxpayer in RsContribuyentes, fills the header and runs each section's query against
 * DbDatos. A double click, Enter on a line, or a record picked in a section's browse goes through
 * elegir, which records the answer and accepts. VerVistaPrevia runs the dialog modally and returns
 * that pair, and AbrirVistaPrevia wraps it for a master-file window.
 */
#include "maintenance/vista_previa.h"

#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/contribuyente_actual.h"
#include "core/propiedades_control.h"
#include "core/tratar_error.h"
#include "maintenance/formulario_mnt.h"
#include "maintenance/motor_mantenimiento.h"
#include "maintenance/ventana_registro.h"
#include "platform/db/constantes_dao.h"
#include "platform/db/recordset.h"
#include "platform/error_sistema.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/puntero.h"
#include "platform/ui/twips.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Width of a line's text part: the text fills indices 0 to 148, index 149 is always a blank, and
// the key starts at index 150.
constexpr int kAnchoLinea = 150;

// Per folder tab, the records and the text that stands for each; the code is bound to "?".
const char* const kSentencias[VistaPrevia::kSecciones] = {
    "Select Contador,(Apellido1 & ' ' & Apellido2 & ', ' & Nombre) as Nom from [Socios] where "
    "Codigo=?",
    "Select Contador,Descripcion from [Modulos Empresariales] where Codigo=?",
    "Select Contador,Descripcion from [Modulos Agrarios] where Codigo=?",
    "Select Contador,Descripcion from [Actividades Directas] where Codigo=?",
    "Select Contador,Descripcion from [IVA] where Codigo=?",
    "Select Contador,Nombre from [ClientesProveedores] where Codigo=?",
    "Select 0 as Contador,(DescripcionIngreso1 & ' / ' & DescripcionGasto1) as Descripcion from "
    "[Conceptos] where Codigo=?",
    "Select Contador,Descripcion from [Bienes Inversion] where Codigo=?",
    "Select Contador,(Apellido1 & ' ' & Apellido2 & ', ' & Nombre) as Nom from [Representantes] "
    "where Codigo=?",
    // The taxpayer's own IGIC activities, of the data database.
    "Select Contador,Descripcion from [IGIC] where Codigo=?",
    "Select Contador,Nombre from [Perceptores190] where Codigo=?",
};

} // namespace

QString LineaVistaPrevia(const QString& texto, const QVariant& contador) {
    // Only a text made of blanks alone gets the marker; any other text is kept untrimmed, with its
    // own spaces.
    const QString mostrado =
        texto.trimmed().isEmpty() ? QStringLiteral("<< en blanco >>") : texto;
    QString linea = QStringLiteral("   ") + mostrado;
    // The text never reaches the key's column, however long it is.
    linea.truncate(kAnchoLinea - 1);
    // For example, "ABC" becomes "   ABC" padded with blanks to 150 characters, and a counter of
    // 17 is appended, giving a 152-character line.
    return linea.leftJustified(kAnchoLinea, u' ') + contador.toString();
}

QString ClaveLineaVistaPrevia(const QString& linea) {
    // Starts at the always-blank index 149 and trims it away, so "   ABC" plus padding plus "17"
    // gives "17". Conceptos lines always carry "0", which is not empty, so they can still be
    // chosen.
    return linea.mid(kAnchoLinea - 1).trimmed();
}

VistaPrevia::VistaPrevia(const QString& codigo, QWidget* padre) : QDialog(padre) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("VistaPrevia"));
    setWindowTitle(QStringLiteral("Vista Previa"));
    // The code waits in the Tag until the first show, where showEvent reads it back as the
    // taxpayer to load.
    PonerTag(this, codigo);

    auto* general = new QVBoxLayout(this);
    auto* cabecera = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        lbCmp_[i] = new QLabel(this);
        lbCmp_[i]->setObjectName(QStringLiteral("LbCmp%1").arg(i));
        QFont negrita = lbCmp_[i]->font();
        negrita.setBold(true);
        lbCmp_[i]->setFont(negrita);
        cabecera->addWidget(lbCmp_[i], i);
    }
    general->addLayout(cabecera);

    auto* desplazamiento = new QScrollArea(this);
    desplazamiento->setWidgetResizable(true);
    auto* hoja = new QWidget;
    auto* secciones = new QVBoxLayout(hoja);
    // Each section starts with a disabled title and a hidden, empty list; PresentaReg enables and
    // shows them only when its query returns rows. The fixed-pitch font keeps every line's key
    // column aligned.
    for (int i = 0; i < kSecciones; ++i) {
        auto* lb = new QLabel(TituloCarpeta(i), hoja);
        lb->setObjectName(QStringLiteral("Lb%1").arg(i));
        lb->setEnabled(false);
        lb->setCursor(Qt::PointingHandCursor);
        lb->installEventFilter(this);
        auto* ls = new QListWidget(hoja);
        ls->setObjectName(QStringLiteral("Ls%1").arg(i));
        ls->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), ls->font().pointSize()));
        ls->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ls->hide();
        ls->installEventFilter(this);
        ConectarGuardado(ls, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            // A single click only shows the line's text part in the footer, without the key.
            lbMsg_->setText(item->text().left(kAnchoLinea - 1).trimmed());
        });
        ConectarGuardado(
            ls, &QListWidget::itemDoubleClicked, this,
            [this, i](QListWidgetItem* item) { elegir(i, ClaveLineaVistaPrevia(item->text())); });
        lb_[i] = lb;
        ls_[i] = ls;
        secciones->addWidget(lb);
        secciones->addWidget(ls);
    }
    secciones->addStretch();
    desplazamiento->setWidget(hoja);
    general->addWidget(desplazamiento, 1);

    auto* pie = new QHBoxLayout;
    lbMsg_ = new QLabel(this);
    lbMsg_->setObjectName(QStringLiteral("LbMsg"));
    pie->addWidget(lbMsg_, 1);
    salir_ = new QPushButton(QStringLiteral("&Salir"), this);
    salir_->setObjectName(QStringLiteral("CmOp0"));
    salir_->setAutoDefault(false);
    pie->addWidget(salir_);
    general->addLayout(pie);
    ConectarGuardado(salir_, &QPushButton::clicked, this, [this] {
        // Clears any earlier answer before rejecting, so the caller reads -1 and an empty key.
        carpeta_ = -1;
        clave_.clear();
        reject();
    });

    // The size is given in twips and converted to pixels before the dialog is centred.
    resize(TwipsAPixeles(QSize(10500, 8000)));
    CentrarFormulario(this);
}

QLabel* VistaPrevia::LbCmp(int indice) const {
    return indice >= 0 && indice < 2 ? lbCmp_[indice] : nullptr;
}

QLabel* VistaPrevia::Lb(int seccion) const {
    return seccion >= 0 && seccion < kSecciones ? lb_[seccion] : nullptr;
}

QListWidget* VistaPrevia::Ls(int seccion) const {
    return seccion >= 0 && seccion < kSecciones ? ls_[seccion] : nullptr;
}

void VistaPrevia::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Later shows, such as after a browse window returns, must not reload the sections and stack
    // duplicate lines.
    if (activada_)
        return;
    activada_ = true;
    const QString codigo = Tag(this);
    // When the code is not found, the header stays blank and every section stays disabled.
    if (SituarContribuyente(codigo)) {
        const auto texto = [](const char* columna) {
            return RsContribuyentes.value(QString::fromLatin1(columna)).toString();
        };
        lbCmp_[0]->setText(codigo);
        lbCmp_[1]->setText(texto("Apellido1") + u' ' + texto("Apellido2") + u", " +
                           texto("Nombre"));
        PresentaRegistros();
    }
    carpeta_ = -1;
}

void VistaPrevia::PresentaRegistros() {
    {
        // The wait cursor lasts for the whole loop; the footer is cleared because each section
        // wrote its title into it while loading.
        PunteroEspera espera;
        for (int i = 0; i < kSecciones; ++i)
            PresentaReg(i, true);
        lbMsg_->clear();
    }
    PunteroPorDefecto();
}

// With inicio false the list is not cleared, so the rows are added after those already shown. A
// section outside 0 to 10 does nothing.
void VistaPrevia::PresentaReg(int seccion, bool inicio) {
    QLabel* lb = Lb(seccion);
    QListWidget* ls = Ls(seccion);
    if (!lb || !ls)
        return;
    if (inicio) {
        ls->hide();
        ls->clear();
        lb->setText(TituloCarpeta(seccion));
        lb->setToolTip(QStringLiteral(" Más información ... "));
        lb->setEnabled(false);
        lbMsg_->setText(TituloCarpeta(seccion));
    }
    try {
        Recordset rs = DbDatos.openRecordset(QString::fromLatin1(kSentencias[seccion]),
                                             {Tag(this)}, TipoRecordset::Snapshot);
        // The title becomes clickable only when the taxpayer has at least one record in this
        // section; eventFilter ignores clicks on a disabled title.
        if (!rs.eof()) {
            lb->setEnabled(true);
            QPalette negro = lb->palette();
            negro.setColor(QPalette::WindowText, Qt::black);
            lb->setPalette(negro);
        }
        for (; !rs.eof(); rs.moveNext())
            ls->addItem(LineaVistaPrevia(rs.value(1).toString(), rs.value(0)));
    } catch (const ErrorSistema& e) {
        // The section stays as far as it got.
        TratarError(QStringLiteral("VistaPrevia"), QStringLiteral("PresentaReg()"), e);
    }
    if (ls->count() > 0) {
        // Up to eight lines show; more scroll.
        const int lineas = std::min(ls->count(), kLineasVisibles);
        // Height is one row's height times the visible line count, plus the frame on both sides;
        // for example, 20 rows of 16 pixels with a 1-pixel frame give 16 × 8 + 2 = 130.
        ls->setFixedHeight(ls->sizeHintForRow(0) * lineas + 2 * ls->frameWidth());
        // Gives the list a current item without selecting it, so Enter works on the first line
        // straight away; eventFilter needs a current item.
        ls->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        ls->show();
    }
}

bool VistaPrevia::eventFilter(QObject* objeto, QEvent* evento) {
    for (int i = 0; i < kSecciones; ++i) {
        if (objeto == ls_[i]) {
            if (evento->type() == QEvent::KeyRelease) {
                const int tecla = static_cast<QKeyEvent*>(evento)->key();
                if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && ls_[i]->currentItem())
                    elegir(i, ClaveLineaVistaPrevia(ls_[i]->currentItem()->text()));
            } else if (evento->type() == QEvent::FocusOut) {
                ls_[i]->clearSelection();
            }
            break;
        }
        if (objeto == lb_[i]) {
            // The browse returns a key for the folder; an empty key leaves the dialog open because
            // elegir ignores it. Only this release is consumed.
            if (evento->type() == QEvent::MouseButtonRelease && lb_[i]->isEnabled()) {
                const QString clave = BrwCarpeta(i, Tag(this));
                elegir(i, clave);
                return true;
            }
            break;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void VistaPrevia::elegir(int seccion, const QString& clave) {
    // Only elegir sets carpeta_, so every close without a choice, by Salir or otherwise, answers
    // -1.
    if (clave.isEmpty())
        return;
    carpeta_ = seccion;
    clave_ = clave;
    accept();
}

EleccionVistaPrevia VerVistaPrevia(const QString& codigo, QWidget* padre) {
    VistaPrevia vista(codigo, padre);
    vista.exec();
    return {vista.carpeta(), vista.clave()};
}

void AbrirVistaPrevia(VentanaRegistro& ventana, Recordset* rs) {
    if (!RegGrabar(ventana, rs))
        return;
    QWidget* w = ventana.formulario();
    // The form keeps its x position and is moved far above the screen while the preview is open,
    // then put back where it was if nothing is chosen.
    const QPoint donde = w ? w->pos() : QPoint();
    if (w)
        w->move(donde.x(), TwipsAPixeles(-20000));
    const EleccionVistaPrevia eleccion = VerVistaPrevia(ventana.codigoContribuyente());
    if (eleccion.carpeta == -1) {
        if (w)
            w->move(donde);
        return;
    }
    // The master-file window is unloaded before the taxpayer window is asked to open the chosen
    // folder, and nothing opens when no abrirCarpeta service is set.
    ventana.descargar();
    if (Servicios().abrirCarpeta)
        Servicios().abrirCarpeta(eleccion.carpeta, eleccion.clave);
}
