#include "maintenance/ventana_fichero.h"

#include "core/bases_datos.h"
#include "core/campos_mantenimiento.h"
#include "core/filtro_campo.h"
#include "core/propiedades_control.h"
#include "core/tratar_error.h"
#include "maintenance/diccionario_campos.h"
#include "maintenance/formato_campo.h"
#include "maintenance/formulario_mnt.h"
#include "maintenance/lista_campo.h"
#include "maintenance/motor_mantenimiento.h"
#include "maintenance/vista_previa.h"
#include "platform/db/constantes_dao.h"
#include "platform/ui/twips.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kMargenFicha = 12;
constexpr int kAltoPestanaFicha = 22;
constexpr int kAltoFilaFicha = 24;
constexpr int kAnchoEtiquetaFicha = 150;
constexpr int kFilasPorColumnaFicha = 16;
constexpr int kLadoBotonFicha = 38;

// A field as wide as its longest text, within reason.
int AnchoCampo(const CampoVentana& c) {
    const int caracteres = LongitudMaxima(c.formato).value_or(0);
    const int ancho = caracteres > 0 ? caracteres * 8 + 12 : 160;
    return std::clamp(ancho, 40, 260);
}

// "CodigoPostal" reads "Codigo postal" where no caption was given.
QString TituloDeColumna(const QString& columna) {
    QString texto;
    for (qsizetype i = 0; i < columna.size(); ++i) {
        const QChar c = columna[i];
        if (i > 0 && c.isUpper() && columna[i - 1].isLower()) {
            texto += u' ';
            texto += c.toLower();
        } else {
            texto += c;
        }
    }
    return texto;
}

} // namespace

VentanaFichero::VentanaFichero(const QString& nombre, const QString& titulo, int carpeta,
                               const QString& codigo, std::initializer_list<Etiqueta> etiquetas,
                               QWidget* padre)
    : QWidget(padre, Qt::Window), codigo_(codigo) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setProperty("Parametros", QString::number(carpeta));

    ayuda_ = new QLabel(this);
    info_ = new QLabel(this);
    vub_ = new QLabel(this);

    // Folder tabs across the top, each a shape with its caption over it.
    int x = kMargenFicha;
    for (int i = 0; i <= 12; ++i) {
        auto* forma = new QFrame(this);
        auto* pestana = new QLabel(TituloCarpeta(i), this);
        pestana->setAlignment(Qt::AlignCenter);
        const int ancho = pestana->sizeHint().width() + 12;
        forma->setGeometry(x, kMargenFicha, ancho, kAltoPestanaFicha);
        pestana->setGeometry(forma->geometry());
        pestana->installEventFilter(this);
        carpetas_[i] = forma;
        lbMnt_[i] = pestana;
        x += ancho + 2;
    }
    const int anchoVentana = std::max(x + kMargenFicha, 760);

    cajaCod_ = new QFrame(this);
    cod_ = new QLabel(this);
    cod_->setGeometry(kMargenFicha, kMargenFicha + kAltoPestanaFicha + 14, anchoVentana - 2 * kMargenFicha, 22);

    // The record preview, at the right end of the title; the epigraph tables are no taxpayer's.
    imVista_ = new QLabel(QStringLiteral("Vista"), this);
    imVista_->setObjectName(QStringLiteral("ImVista"));
    imVista_->setToolTip(QStringLiteral("Vista previa de los registros del contribuyente"));
    imVista_->setCursor(Qt::PointingHandCursor);
    imVista_->setAlignment(Qt::AlignCenter);
    imVista_->setGeometry(cod_->geometry().right() - 56, cod_->geometry().top(), 56,
                          cod_->geometry().height());
    imVista_->installEventFilter(this);
    if (nombre == u"Epigrafes")
        imVista_->hide();

    // The fields, in columns of captions and boxes.
    const DiccionarioVentana* d = DiccionarioDeVentana(nombre);
    const int arriba = cod_->geometry().bottom() + 18;
    int fila = 0;
    int columnaX = kMargenFicha;
    int anchoColumna = 0;
    int alto = arriba;
    if (d) {
        // At most four columns: a long card gets longer columns.
        const int filasPorColumna =
            std::max(kFilasPorColumnaFicha, int((d->campos.size() + 3) / 4));
        for (const CampoVentana& c : d->campos) {
            if (fila == filasPorColumna) {
                fila = 0;
                columnaX += anchoColumna + 24;
                anchoColumna = 0;
            }
            QString texto;
            for (const Etiqueta& e : etiquetas)
                if (e.indice == c.indice)
                    texto = QString::fromUtf8(e.texto);
            auto* rotulo = new QLabel(texto.isEmpty() ? TituloDeColumna(c.columna) : texto, this);
            const int y = arriba + fila * kAltoFilaFicha;
            rotulo->setGeometry(columnaX, y, kAnchoEtiquetaFicha, 20);
            auto* campo = new QLineEdit(this);
            campo->setObjectName(u"Cmp" + QString::number(c.indice));
            const int ancho = AnchoCampo(c);
            campo->setGeometry(columnaX + kAnchoEtiquetaFicha, y, ancho, 20);
            PonerIndiceControl(campo, c.indice);
            campos_.insert(c.indice, campo);
            rotulo->setBuddy(campo);
            anchoColumna = std::max(anchoColumna, kAnchoEtiquetaFicha + ancho);
            alto = std::max(alto, y + kAltoFilaFicha);
            ++fila;
        }
    }
    const int anchoTotal = std::max(anchoVentana, columnaX + anchoColumna + kMargenFicha);

    ayuda_->setGeometry(kMargenFicha + 20, alto + 10, anchoTotal - 2 * kMargenFicha - 20, 20);
    const int altoTotal = ayuda_->geometry().bottom() + 20 + TwipsAPixeles(660);
    resize(anchoTotal, altoTotal);

    // The button strip: navigation on the left, operations on the right.
    // The navigation buttons stand clear of the firm's name in the bottom left corner.
    const int izquierdaMov = std::max(kMargenFicha + 220, anchoTotal / 2 - 5 * (kLadoBotonFicha + 4));
    for (int i = 0; i <= 4; ++i) {
        imMov_[i] = new QLabel(this);
        imMov_[i]->move(izquierdaMov + i * (kLadoBotonFicha + 4), 0);
        lbMov_[i] = new QLabel(this);
        lbMov_[i]->installEventFilter(this);
    }
    for (int i = 0; i <= 6; ++i) {
        imOp_[i] = new QLabel(this);
        imOp_[i]->move(anchoTotal - kMargenFicha - (7 - i) * (kLadoBotonFicha + 4), 0);
        lbOp_[i] = new QLabel(this);
        lbOp_[i]->installEventFilter(this);
    }
    // Operation 5 (notes) belongs to the taxpayer window; regularising only to the cards that have it.
    lbOp_[5]->hide();
    imOp_[5]->hide();
    if (nombre != u"ModulosEmpre" && nombre != u"IVA" && nombre != u"IGIC") {
        lbOp_[6]->hide();
        imOp_[6]->hide();
    }

    lista_ = new QListWidget(this);
    lista_->hide();
    marco_ = new QFrame(this);
    marco_->hide();
    marco_->setAttribute(Qt::WA_TransparentForMouseEvents);

    for (auto [indice, campo] : campos_.asKeyValueRange()) {
        FiltroCampo::Instalar(campo, *this, indice);
        // Installed last, so the window sees the keys before the field does.
        campo->installEventFilter(this);
    }
    ConectarLista(*this);
    for (int i = 0; i <= 12; ++i)
        PintarPestana(*this, i, ColorMnt::AzulPizarra, ColorMnt::Crema, ColorMnt::NaranjaClaro);
    if (carpeta >= 0 && carpeta <= 12)
        PintarPestana(*this, carpeta, 0, ColorMnt::NaranjaClaro, ColorMnt::Naranja);
}

VentanaFichero::~VentanaFichero() {
    if (rs_.isOpen()) {
        try {
            rs_.close();
        } catch (const ErrorSistema&) {
        }
    }
}

bool VentanaFichero::abrir() {
    const DiccionarioVentana* d = DiccionarioDeVentana(objectName());
    const QString tabla = NombreTabla(objectName());
    BaseDatos& bd = d && d->base == BaseVentana::General ? DbGeneral : DbDatos;
    const auto abierto = ConReintento(QStringLiteral("Rutinas de Mantenimiento"),
                                      QStringLiteral("Form_Load"), tabla, [&] {
        // The taxpayer code is a value of the statement, never part of its text.
        Recordset rs = bd.openRecordset(
            QStringLiteral("SELECT * FROM [%1] WHERE Codigo = ?").arg(tabla), {codigo_},
            TipoRecordset::Dynaset);
        if (!rs.eof()) {
            rs.moveLast();
            rs.moveFirst();
        }
        return rs;
    });
    if (!abierto)
        return false;
    rs_ = *abierto;
    IniFormularioMnt(*this);
    DefineCamposMnt(*this);

    setWindowTitle(windowTitle() + u" - Registros");
    cod_->setText(TituloContribuyente());
    if (!MntIniciar(*this, rs_)) {
        descargar();
        return false;
    }
    return true;
}

QWidget* VentanaFichero::ImInfo() const {
    return info_;
}

QLabel* VentanaFichero::LbOp(int indice) const {
    return indice >= 0 && indice < int(lbOp_.size()) ? lbOp_[indice] : nullptr;
}

QLabel* VentanaFichero::LbMov(int indice) const {
    return indice >= 0 && indice < int(lbMov_.size()) ? lbMov_[indice] : nullptr;
}

QLabel* VentanaFichero::LbMnt(int indice) const {
    return indice >= 0 && indice < int(lbMnt_.size()) ? lbMnt_[indice] : nullptr;
}

QFrame* VentanaFichero::Carpeta(int indice) const {
    return indice >= 0 && indice < int(carpetas_.size()) ? carpetas_[indice] : nullptr;
}

QLabel* VentanaFichero::ImMov(int indice) const {
    return indice >= 0 && indice < int(imMov_.size()) ? imMov_[indice] : nullptr;
}

QLabel* VentanaFichero::ImOp(int indice) const {
    return indice >= 0 && indice < int(imOp_.size()) ? imOp_[indice] : nullptr;
}

void VentanaFichero::ImVista_Click() {
    AbrirVistaPrevia(*this, recordset());
}

void VentanaFichero::descargar() {
    descargando_ = true;
    close();
}

bool VentanaFichero::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress && property("KeyPreview").toBool() &&
        qobject_cast<QLineEdit*>(objeto)) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (TeclasMnt(*this, tecla->key(), tecla->modifiers()))
            return true;
    }
    if (evento->type() == QEvent::MouseButtonPress) {
        const auto boton = static_cast<QMouseEvent*>(evento)->button();
        for (int i = 0; i < int(lbMnt_.size()); ++i)
            if (objeto == lbMnt_[i]) {
                MntCarpeta(*this, i, recordset(), boton);
                return true;
            }
    }
    if (evento->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        for (int i = 0; i < int(lbOp_.size()); ++i)
            if (objeto == lbOp_[i]) {
                LbOp_Click(i);
                return true;
            }
        for (int i = 0; i < int(lbMov_.size()); ++i)
            if (objeto == lbMov_[i]) {
                LbMov_Click(i);
                return true;
            }
        if (objeto == imVista_) {
            ImVista_Click();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void VentanaFichero::closeEvent(QCloseEvent* evento) {
    // The close box asks about unsaved changes; the window's own leave has asked already.
    if (!descargando_ && GrabarAntesDeSalir(*this)) {
        evento->ignore();
        return;
    }
    descargando_ = false;
    evento->accept();
}

void VentanaFichero::paintEvent(QPaintEvent* evento) {
    QWidget::paintEvent(evento);
    QPainter p(this);
    p.setPen(property("ColorFirma").value<QColor>());
    // The firm's name, 230 twips above the bottom edge.
    p.drawText(QPoint(TwipsAPixeles(60), height() - TwipsAPixeles(230) + fontMetrics().ascent()),
               property("NombreFirma").toString());
}

void VentanaFichero::AlCambiarCampos(const std::function<void(int)>& cambio) {
    for (auto it = campos_.cbegin(); it != campos_.cend(); ++it)
        connect(it.value(), &QLineEdit::textChanged, this, [cambio, i = it.key()] { cambio(i); });
}
