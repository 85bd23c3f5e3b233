#include "platform/report/vista_previa.h"

#include "platform/error_sistema.h"
#include "platform/report/destino_impresion.h"
#include "platform/report/exportar_informe.h"
#include "platform/report/salida_informe.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Informes {

namespace {

// The size of the page on the screen at 100 %.
constexpr double kPuntosPorPulgadaPantalla = 96;

QPushButton* Boton(const QString& texto, const QString& nombre, QWidget* padre) {
    auto* boton = new QPushButton(texto, padre);
    boton->setObjectName(nombre);
    boton->setAutoDefault(false);
    return boton;
}

} // namespace

const QList<double> VistaPrevia::kZooms = {0.5, 0.75, 1.0, 1.5, 2.0};

VistaPrevia::VistaPrevia(Maquetacion maquetacion, QWidget* padre, OpcionesVista opciones)
    : QDialog(padre), maquetacion_(std::move(maquetacion)), opciones_(std::move(opciones)) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("VistaPrevia"));
    setWindowTitle(maquetacion_.informe().titulo().isEmpty()
                       ? QStringLiteral("Vista previa")
                       : QStringLiteral("Vista previa - ") + maquetacion_.informe().titulo());

    primera_ = Boton(QStringLiteral("|<"), QStringLiteral("primera"), this);
    anterior_ = Boton(QStringLiteral("<"), QStringLiteral("anterior"), this);
    siguiente_ = Boton(QStringLiteral(">"), QStringLiteral("siguiente"), this);
    ultima_ = Boton(QStringLiteral(">|"), QStringLiteral("ultima"), this);
    primera_->setToolTip(QStringLiteral("Primera página"));
    anterior_->setToolTip(QStringLiteral("Página anterior"));
    siguiente_->setToolTip(QStringLiteral("Página siguiente"));
    ultima_->setToolTip(QStringLiteral("Última página"));
    paginaDe_ = new QLabel(this);
    paginaDe_->setObjectName(QStringLiteral("paginaDe"));
    zooms_ = new QComboBox(this);
    zooms_->setObjectName(QStringLiteral("zoom"));
    for (const double z : kZooms)
        zooms_->addItem(QStringLiteral("%1 %").arg(qRound(z * 100)), z);
    auto* imprimirBoton = Boton(QStringLiteral("&Imprimir"), QStringLiteral("imprimir"), this);
    auto* guardarBoton = Boton(QStringLiteral("&Guardar como"), QStringLiteral("guardarComo"), this);
    auto* cerrarBoton = Boton(QStringLiteral("&Cerrar"), QStringLiteral("cerrar"), this);

    auto* barra = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(primera_), static_cast<QWidget*>(anterior_),
                       static_cast<QWidget*>(paginaDe_), static_cast<QWidget*>(siguiente_),
                       static_cast<QWidget*>(ultima_), static_cast<QWidget*>(zooms_)})
        barra->addWidget(w);
    barra->addStretch();
    barra->addWidget(imprimirBoton);
    barra->addWidget(guardarBoton);
    barra->addWidget(cerrarBoton);

    hoja_ = new QLabel;
    hoja_->setObjectName(QStringLiteral("hoja"));
    desplazamiento_ = new QScrollArea(this);
    desplazamiento_->setAlignment(Qt::AlignCenter);
    desplazamiento_->setBackgroundRole(QPalette::Dark);
    desplazamiento_->setWidget(hoja_);

    auto* columna = new QVBoxLayout(this);
    columna->addLayout(barra);
    columna->addWidget(desplazamiento_, 1);

    connect(primera_, &QPushButton::clicked, this, [this] { irAPagina(0); });
    connect(anterior_, &QPushButton::clicked, this, [this] { irAPagina(pagina_ - 1); });
    connect(siguiente_, &QPushButton::clicked, this, [this] { irAPagina(pagina_ + 1); });
    connect(ultima_, &QPushButton::clicked, this,
            [this] { irAPagina(maquetacion_.paginas() - 1); });
    connect(zooms_, &QComboBox::activated, this,
            [this](int i) { ponerZoom(zooms_->itemData(i).toDouble()); });
    connect(imprimirBoton, &QPushButton::clicked, this, &VistaPrevia::imprimir);
    connect(guardarBoton, &QPushButton::clicked, this, &VistaPrevia::guardarComo);
    connect(cerrarBoton, &QPushButton::clicked, this, &QDialog::reject);

    resize(900, 700);
    if (opciones_.maximizada) setWindowState(windowState() | Qt::WindowMaximized);
    mostrar();
}

void VistaPrevia::pintarConProgreso(const std::function<void(const AlProgresar&)>& paso) {
    if (opciones_.conProgreso)
        opciones_.conProgreso(paso);
    else
        paso(AlProgresar());
}

void VistaPrevia::irAPagina(int pagina) {
    const int ultima = maquetacion_.paginas() - 1;
    pagina = std::clamp(pagina, 0, ultima);
    if (pagina == pagina_) return;
    pagina_ = pagina;
    mostrar();
}

void VistaPrevia::ponerZoom(double zoom) {
    zoom = std::clamp(zoom, kZooms.front(), kZooms.back());
    if (zoom == zoom_) return;
    zoom_ = zoom;
    mostrar();
}

void VistaPrevia::acercar() {
    for (const double z : kZooms)
        if (z > zoom_) {
            ponerZoom(z);
            return;
        }
}

void VistaPrevia::alejar() {
    for (auto it = kZooms.crbegin(); it != kZooms.crend(); ++it)
        if (*it < zoom_) {
            ponerZoom(*it);
            return;
        }
}

void VistaPrevia::imprimir() {
    try {
        Imprimir(maquetacion_, ConProgreso([this](const auto& paso) { pintarConProgreso(paso); }));
    } catch (const ErrorSistema& e) {
        if (e.numero() == kErrorCancelado) return;
        Dialogos::Mensaje(e.descripcion(), Dialogos::Botones::Aceptar + Dialogos::Icono::Critico,
                          windowTitle());
    }
}

void VistaPrevia::guardarComo() {
    const std::optional<Dialogos::FicheroElegido> elegida = Dialogos::Actual().guardarFichero(
        QStringLiteral("Guardar como"),
        QDir::home().filePath(NombreFicheroPdf(maquetacion_.informe().titulo())),
        kFiltrosExportacion);
    if (!elegida || elegida->ruta.isEmpty()) return;
    const QString ruta = RutaExportacion(elegida->ruta, elegida->filtro);
    try {
        pintarConProgreso(
            [&](const AlProgresar& progreso) { GuardarInforme(maquetacion_, ruta, progreso); });
    } catch (const ErrorSistema& e) {
        if (e.numero() == kErrorCancelado) return;
        Dialogos::Mensaje(e.descripcion(), Dialogos::Botones::Aceptar + Dialogos::Icono::Critico,
                          windowTitle());
    }
}

void VistaPrevia::keyPressEvent(QKeyEvent* evento) {
    const bool control = evento->modifiers() & Qt::ControlModifier;
    switch (evento->key()) {
    case Qt::Key_PageDown:
        irAPagina(pagina_ + 1);
        return;
    case Qt::Key_PageUp:
        irAPagina(pagina_ - 1);
        return;
    case Qt::Key_Home:
        irAPagina(0);
        return;
    case Qt::Key_End:
        irAPagina(maquetacion_.paginas() - 1);
        return;
    case Qt::Key_Plus:
        if (control) {
            acercar();
            return;
        }
        break;
    case Qt::Key_Minus:
        if (control) {
            alejar();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(evento);
}

void VistaPrevia::mostrar() {
    const int paginas = maquetacion_.paginas();
    const double ppp = kPuntosPorPulgadaPantalla * zoom_ * devicePixelRatioF();
    QPixmap hoja = QPixmap::fromImage(ImagenPagina(maquetacion_, pagina_, ppp));
    hoja.setDevicePixelRatio(devicePixelRatioF());
    hoja_->setPixmap(hoja);
    hoja_->resize(hoja.deviceIndependentSize().toSize());
    paginaDe_->setText(QStringLiteral("Página %1 de %2").arg(pagina_ + 1).arg(paginas));
    primera_->setEnabled(pagina_ > 0);
    anterior_->setEnabled(pagina_ > 0);
    siguiente_->setEnabled(pagina_ < paginas - 1);
    ultima_->setEnabled(pagina_ < paginas - 1);
    const int i = zooms_->findData(zoom_);
    if (i >= 0) zooms_->setCurrentIndex(i);
}

void VerInforme(const Maquetacion& maquetacion, QWidget* padre, OpcionesVista opciones) {
    VistaPrevia vista(maquetacion, padre, std::move(opciones));
    vista.exec();
}

} // namespace Informes
