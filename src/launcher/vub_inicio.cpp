/*
 * Builds and drives the launcher's main window: five painted program buttons, each covered by a
 * label one pixel larger than its picture, and three links for the data directory, the web page
 * and the support mail. All clicks come through eventFilter, which takes left presses on these
 * labels so that their releases come back as clicks. Mouse entry and movement keep a single
 * highlight, the frame sh_ with its index in resaltado_ (-1 for none), which the arrow keys move
 * and Return presses. Pressing a program button checks the database engine first, except for the
 * backup program, and then starts the program from programas_, which PresentarPathDatos recomputes
 * at construction and after the directory dialog.
 */
#include "launcher/vub_inicio.h"

#include "launcher/aplicaciones_vub.h"
#include "launcher/cambiar_dir.h"
#include "launcher/run_time_info.h"
#include "platform/ini/directorios_familia.h"
#include "platform/ini/ini.h"
#include "platform/shell/correo.h"
#include "platform/shell/documentos.h"
#include "platform/sistema/instalacion_pendiente.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/crear_directorio.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pagina_web.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/puntero.h"

#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace Vub {

namespace {

const QColor kGrisOscuro(0x40, 0x40, 0x40);
const QColor kAzulVub(0x1f, 0x4e, 0x79);
// Also gives the year in the window title and in the year label.
constexpr int kAnyo = 2016;
const QString kEnDirectorio = QStringLiteral("Directorio de datos en  ");

struct Boton {
    const char* nombre;
    const char* descripcion;
};
// Index i must match AplicacionesVub()[i], because the buttons are drawn from here but started
// from there; entry 4 is kCopiaSeguridad.
constexpr Boton kBotones[5] = {
    {"RUK 2016", "Contabilidad y declaraciones de autónomos"},
    {"KIV 2015", "Declaración de la renta"},
    {"TOV 2016", "Facturación"},
    {"DRU 2015", "Impuesto sobre sociedades"},
    {"Copias de seguridad", "Copias y reparación de las bases de datos"},
};

// The picture of a program's button.
QPixmap Dibujo(const Boton& boton, QSize tamano, const QFont& base) {
    // The transparent fill lets the window's white background show at the rounded corners.
    QPixmap dibujo(tamano);
    dibujo.fill(Qt::transparent);
    QPainter pintor(&dibujo);
    pintor.setRenderHint(QPainter::Antialiasing);
    QLinearGradient degradado(0, 0, 0, tamano.height());
    degradado.setColorAt(0, QColor(0xf4, 0xf8, 0xfc));
    degradado.setColorAt(1, QColor(0xd6, 0xe4, 0xf0));
    QPainterPath marco;
    // Inset by one pixel, so the one-pixel outline is not clipped at the pixmap's edge.
    marco.addRoundedRect(QRectF(1, 1, tamano.width() - 2, tamano.height() - 2), 8, 8);
    pintor.fillPath(marco, degradado);
    pintor.setPen(QPen(kAzulVub, 1));
    pintor.drawPath(marco);
    QFont titulo = base;
    titulo.setBold(true);
    titulo.setPointSizeF(base.pointSizeF() * 1.3);
    pintor.setFont(titulo);
    pintor.setPen(kAzulVub);
    // The name sits at the bottom of the upper half and the description at the top of the lower
    // half. For a height of 56, the name box spans y 4 to 31 and the description box y 30 to 51.
    const int mitad = tamano.height() / 2;
    pintor.drawText(QRect(16, 4, tamano.width() - 32, mitad), Qt::AlignLeft | Qt::AlignBottom,
                    QString::fromUtf8(boton.nombre));
    pintor.setFont(base);
    pintor.setPen(kGrisOscuro);
    pintor.drawText(QRect(16, mitad + 2, tamano.width() - 32, mitad - 6),
                    Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(boton.descripcion));
    return dibujo;
}

void Color(QLabel* etiqueta, const QColor& color) {
    QPalette paleta = etiqueta->palette();
    paleta.setColor(QPalette::WindowText, color);
    etiqueta->setPalette(paleta);
}

// Empty when the INI file has no PaginaWeb; the web link is then hidden and PaginaClientes gives
// an empty page.
QString Web() {
    return LeerIni(kFicheroIniFamilia, QStringLiteral("General"), QStringLiteral("PaginaWeb"));
}

} // namespace

VubInicio::VubInicio(QWidget* parent) : QWidget(parent) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("Vub_Inicio"));
    setWindowTitle(QStringLiteral("APLICACIONES VUB - Ejercicio ") + QString::number(kAnyo));
    // Tracking makes mouseMoveEvent arrive without a button held, so the highlight clears over the
    // background.
    setMouseTracking(true);
    // StrongFocus lets the window receive the arrow, Return and Escape keys.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Qt::white);
    setPalette(fondo);

    auto* titulo = new QLabel(QStringLiteral("Aplicaciones VUB"), this);
    QFont grande = font();
    grande.setBold(true);
    grande.setPointSizeF(font().pointSizeF() * 1.6);
    titulo->setFont(grande);
    Color(titulo, kAzulVub);
    titulo->setGeometry(20, 14, 260, 40);
    lbEjer_ = new QLabel(QString::number(kAnyo), this);
    lbEjer_->setObjectName(QStringLiteral("LbEjer"));
    lbEjer_->setFont(grande);
    Color(lbEjer_, kAzulVub);
    lbEjer_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbEjer_->setGeometry(300, 14, 100, 40);

    // Buttons are 64 pixels apart for 56-pixel pictures. Their tops are at 70, 134, 198, 262 and
    // 326, so the last ends at 382, above the data line at 400.
    const QSize tamano(380, 56);
    for (int i = 0; i < 5; ++i) {
        im_[i] = new QLabel(this);
        im_[i]->setObjectName(QStringLiteral("Im%1").arg(i));
        im_[i]->setPixmap(Dibujo(kBotones[i], tamano, font()));
        im_[i]->setGeometry(QRect(QPoint(20, 70 + i * 64), tamano));
        lb_[i] = new QLabel(this);
        lb_[i]->setObjectName(QStringLiteral("Lb%1").arg(i));
        lb_[i]->setAccessibleName(QString::fromUtf8(kBotones[i].nombre));
        lb_[i]->setToolTip(QString::fromUtf8(kBotones[i].descripcion));
        lb_[i]->setCursor(Qt::PointingHandCursor);
        lb_[i]->setFrameShape(QFrame::NoFrame);
        // 15 twips (one pixel) larger than its picture on every side.
        lb_[i]->setGeometry(im_[i]->geometry().adjusted(-1, -1, 1, 1));
        lb_[i]->installEventFilter(this);
    }
    sh_ = new QFrame(this);
    sh_->setObjectName(QStringLiteral("Sh0"));
    sh_->setFrameShape(QFrame::Box);
    sh_->setLineWidth(2);
    QPalette marco = sh_->palette();
    marco.setColor(QPalette::WindowText, kAzulVub);
    sh_->setPalette(marco);
    // Transparent for the mouse, so the label under the frame keeps receiving Enter and clicks.
    sh_->setAttribute(Qt::WA_TransparentForMouseEvents);
    sh_->hide();

    lbPathDatos_ = new QLabel(this);
    lbPathDatos_->setObjectName(QStringLiteral("LbPathDatos"));
    lbPathDatos_->setToolTip(QStringLiteral(" Cambiar directorios ... "));
    lbPathDatos_->setGeometry(20, 400, 380, 22);
    lbWWW_ = new QLabel(this);
    lbWWW_->setObjectName(QStringLiteral("LbWWW"));
    lbWWW_->setGeometry(20, 430, 185, 22);
    lbMail_ = new QLabel(this);
    lbMail_->setObjectName(QStringLiteral("LbMail"));
    lbMail_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbMail_->setGeometry(215, 430, 185, 22);
    // The same links as the main program's, from the same settings: nothing to show without them.
    lbWWW_->setText(Web());
    lbMail_->setText(
        LeerIni(kFicheroIniFamilia, QStringLiteral("General"), QStringLiteral("CorreoSoporte")));
    for (QLabel* enlace : {lbPathDatos_, lbWWW_, lbMail_}) {
        enlace->setCursor(Qt::PointingHandCursor);
        // Empty web or mail links are hidden; the data link always shows, and PresentarPathDatos
        // sets its text.
        enlace->setVisible(!enlace->text().isEmpty() || enlace == lbPathDatos_);
        Color(enlace, kGrisOscuro);
        enlace->installEventFilter(this);
    }

    // The designed size is also the maximum size, and resizeEvent enforces it for a normal window.
    resize(420, 466);
    diseno_ = size();
    setMaximumSize(diseno_);
    CentrarFormulario(this);
    // Called last, because the label's text is elided to the width set above.
    PresentarPathDatos();
}

void VubInicio::PresentarPathDatos() {
    // When escritos is set and the data directory does not exist, it is created at the end of this
    // method.
    const DirectoriosIniciales iniciales = DirectoriosPrimeraVez(CarpetaLanzador());
    const DirectoriosFamilia& d = iniciales.directorios;
    // Without a recorded program directory the programs are looked for beside the launcher,
    // never in whatever directory it was started from.
    programas_ = d.programa.isEmpty() ? CarpetaLanzador() : ConBarraFinal(d.programa);
    // With no data directory the program directory is shown instead. The full text stays in
    // textoPathDatos_, while the label shows it elided in the middle to fit its 380 pixels.
    textoPathDatos_ = kEnDirectorio + (d.datos.isEmpty() ? d.programa : d.datos);
    lbPathDatos_->setText(lbPathDatos_->fontMetrics().elidedText(textoPathDatos_, Qt::ElideMiddle,
                                                                 lbPathDatos_->width()));
    if (iniciales.escritos && !QFileInfo(d.datos).isDir()) CrearDirectorio(d.datos);
}

bool VubInicio::ComprobarRunTime() {
    // The check runs before every program start, not once per session.
    const ComprobacionMotor comprobacion = ComprobarMotorDatos(CarpetaComprobacion());
    if (comprobacion.correcta) return true;
    // Modal until closed; the failed step goes in as the tag, which F1 reveals.
    RunTimeInfo info(PaginaClientes(Web()), this);
    info.setTag(comprobacion.paso);
    info.exec();
    return false;
}

void VubInicio::arrancar(int indice, const QString& noEncontrado) {
    const AplicacionVub& aplicacion = AplicacionesVub()[indice];
    // Activated, started and not-started outcomes all return here; only NoEncontrado shows the
    // message, which names the application by its caption.
    if (EjecutarPrograma(aplicacion, programas_) != Arranque::NoEncontrado) return;
    Dialogos::Mensaje(noEncontrado + QStringLiteral("\n\n") + aplicacion.titulo,
                      Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion, windowTitle());
}

void VubInicio::EjecutarAplicacion(int indice) {
    arrancar(indice, QStringLiteral("No se ha encontrado el programa para acceder a la "
                                    "aplicación de:"));
}

void VubInicio::EjecutarCopiaSeguridad() {
    arrancar(kCopiaSeguridad,
             QStringLiteral("No se ha encontrado el programa para realizar la Copia de "
                            "Seguridad."));
}

void VubInicio::CambiarDirectorios() {
    {
        // The wait cursor covers only the building of the dialog and is reset before exec, so the
        // user chooses with a normal pointer.
        std::optional<PunteroEspera> espera(std::in_place);
        CambiarDir dialogo(this);
        espera.reset();
        dialogo.exec();
    }
    // Reread however the dialog ended, so programas_ and the data label follow whatever was
    // recorded.
    PresentarPathDatos();
}

void VubInicio::EnviarCorreo(const QString& direccion) {
    // The wait cursor lasts until this method returns.
    const PunteroEspera espera;
    // Nobody waits for the mail program: a failure is not told.
    Documentos::Abrir(Correo::EnlaceMailTo(direccion, QString(), QString(), QString(), QString()));
}

bool VubInicio::RecuperarActualizacion() {
    // Works on programas_, so PresentarPathDatos must already have run; any notice is shown before
    // the result is returned.
    const Instalacion::Recuperacion r = Instalacion::Recuperar(programas_);
    if (!r.aviso.isEmpty()) Dialogos::Informacion(r.avisoAlArrancar());
    return r.seguir();
}

void VubInicio::pulsar(int indice) {
    // The backup program skips the engine check; the others start only when the check passes.
    if (indice == kCopiaSeguridad) {
        EjecutarCopiaSeguridad();
    } else if (ComprobarRunTime()) {
        EjecutarAplicacion(indice);
    }
}

bool VubInicio::eventFilter(QObject* objeto, QEvent* evento) {
    // pos is 5 when the object is not one of the button labels, since find then returns the end.
    const int pos =
        static_cast<int>(std::find(std::begin(lb_), std::end(lb_), objeto) - std::begin(lb_));
    const bool boton = pos < 5;
    const bool enlace = objeto == lbPathDatos_ || objeto == lbWWW_ || objeto == lbMail_;
    // Events of any other object take the default path.
    if (!boton && !enlace) return QWidget::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::Enter:
        if (boton)
            sobreBoton(pos);
        else
            sobreEnlace(static_cast<QLabel*>(objeto));
        break;
    case QEvent::MouseButtonPress:
        // Taken here, so that the release comes back to the same label: a click.
        return static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton;
    case QEvent::MouseButtonRelease: {
        const auto* raton = static_cast<QMouseEvent*>(evento);
        auto* etiqueta = static_cast<QLabel*>(objeto);
        // A release outside the label, after the pointer was dragged away, is not a click.
        if (raton->button() != Qt::LeftButton ||
            !etiqueta->rect().contains(raton->position().toPoint()))
            break;
        if (boton)
            pulsar(pos);
        else if (etiqueta == lbPathDatos_)
            CambiarDirectorios();
        else if (etiqueta == lbWWW_)
            AbrirPaginaWeb(lbWWW_->text());
        else
            EnviarCorreo(lbMail_->text());
        // The click is consumed here, so the label does not handle it again.
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void VubInicio::keyPressEvent(QKeyEvent* evento) {
    switch (evento->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Up:
        // With no highlight, either arrow starts at the first button. Otherwise the highlight
        // moves within 0 to 4: Up at 0 stays at 0, and Down at 4 stays at 4.
        resaltar(resaltado_ < 0 ? 0 : std::max(resaltado_ - 1, 0));
        return;
    case Qt::Key_Down:
        resaltar(resaltado_ < 0 ? 0 : std::min(resaltado_ + 1, 4));
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The highlighted button, as a click would.
        if (resaltado_ >= 0) pulsar(resaltado_);
        return;
    default:
        // Any other key goes to QWidget.
        QWidget::keyPressEvent(evento);
    }
}

void VubInicio::mouseMoveEvent(QMouseEvent* evento) {
    // Only over the window's own background: the buttons and links tell their own.
    const QWidget* debajo = childAt(evento->position().toPoint());
    const bool activo = std::find(std::begin(lb_), std::end(lb_), debajo) != std::end(lb_) ||
                        debajo == lbPathDatos_ || debajo == lbWWW_ || debajo == lbMail_;
    if (!activo) sobreFondo();
    QWidget::mouseMoveEvent(evento);
}

void VubInicio::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    // Minimised and maximised states are left alone.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) return;
    // Example: 500 by 300 shrinks to 420 by 300.
    if (width() > diseno_.width() || height() > diseno_.height()) resize(size().boundedTo(diseno_));
}

// Entering a button dims all three links, and the frame moves only when the button differs from
// the highlighted one.
void VubInicio::sobreBoton(int indice) {
    for (QLabel* enlace : {lbPathDatos_, lbWWW_, lbMail_})
        Color(enlace, kGrisOscuro);
    if (resaltado_ != indice) resaltar(indice);
}

void VubInicio::sobreEnlace(QLabel* enlace) {
    for (QLabel* otro : {lbPathDatos_, lbWWW_, lbMail_})
        Color(otro, otro == enlace ? QColor(Qt::black) : kGrisOscuro);
    // A link and a button are never highlighted together.
    sh_->hide();
    resaltado_ = -1;
}

void VubInicio::sobreFondo() {
    for (QLabel* enlace : {lbPathDatos_, lbWWW_, lbMail_})
        Color(enlace, kGrisOscuro);
    sh_->hide();
    resaltado_ = -1;
}

void VubInicio::resaltar(int indice) {
    // The frame takes the label's geometry, one pixel larger than the picture on each side, and
    // raise keeps it above the labels.
    sh_->setGeometry(lb_[indice]->geometry());
    sh_->show();
    sh_->raise();
    // resaltado_ is the only record of the highlight that the arrow keys and Return use.
    resaltado_ = indice;
}

} // namespace Vub
