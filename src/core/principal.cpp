#include "core/principal.h"

#include "core/aplicacion_guardada.h"
#include "platform/text/formato.h"

#include "core/arranque.h"
#include "core/globales.h"
#include "core/opciones.h"
#include "core/programas_familia.h"
#include "core/rutinas_gen.h"
#include "core/salida.h"
#include "core/vub_salir.h"
#include "platform/ini/ini.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/etiqueta_recortada.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/reloj.h"
#include "platform/ui/twips.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

namespace {

Principal* gInstancia = nullptr;

const QSize kTamano(13000, 8850); // twips
constexpr int kAltoMinimo = 8000;  // twips of screen the window needs
constexpr int kSeparacion = 300;   // twips between option labels
const QColor kFondo(0xfb, 0xfc, 0xfe);
const QColor kTitulos(0x1f, 0x4e, 0x8c);

// The option panel: each group's title, where it stands and its labels from top to bottom.
struct Grupo {
    int izquierda;
    int arriba;
    const char* titulo;
    QList<int> opciones;
};
const QList<Grupo>& Grupos() {
    static const QList<Grupo> grupos = {
        {270, 1470, "Datos generales", {0, 1}},
        {270, 2925, "Informativas", {2, 3, 4, 6, 19}},
        {270, 5100, "Acceder a ...", {100, 101, 102}},
        {3405, 1470, "Liquidaciones de I.R.P.F.", {9, 10, 11, 12, 16, 17, 18, 8}},
        {3405, 4710, "Otros listados", {20, 15, 21, 22, 23, 24, 25}},
        {6870, 1470, "Liquidaciones de I.V.A.", {26, 29, 32, 33}},
        {6900, 4785, "Listados libros oficiales", {35, 34, 36, 14, 37}},
        {9915, 1470, "Liquidaciones de I.G.I.C.", {41, 42, 43}},
        {9930, 2970, "Otros impresos", {44, 45, 46, 47, 48, 49, 50}},
        {9945, 5685, "Otras opciones", {38, 39, 40}},
    };
    return grupos;
}
const QList<int> kBarraInferior = {110, 111, 112, 113, 120, 121};
const QList<int> kFamilia = {100, 101, 102};
const QList<int> kEnlaces = {120, 121}; // the web page and the support mail

QString MenuDeClave(const QString& clave) {
    return clave.left(clave.indexOf(u'('));
}

QPoint Punto(int izquierda, int arriba) {
    return TwipsAPixeles(QPoint(izquierda, arriba));
}

// The width a caption takes in the label's font made bold, as the pointer over an option shows
// it.
QFont Negrita(const QLabel* etiqueta) {
    QFont letra = etiqueta->font();
    letra.setBold(true);
    return letra;
}
int AnchoEnNegrita(const QLabel* etiqueta, const QString& texto) {
    return QFontMetrics(Negrita(etiqueta))
        .boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, texto)
        .width();
}

// The header pictures: the ordinary one and the seasonal greeting.
QPixmap Cabecera(QSize tamano, bool fiestas) {
    QPixmap imagen(tamano);
    QPainter pintor(&imagen);
    QLinearGradient degradado(0, 0, tamano.width(), 0);
    degradado.setColorAt(0, fiestas ? QColor(0x8c, 0x1f, 0x2a) : kTitulos);
    degradado.setColorAt(1, fiestas ? QColor(0x2a, 0x6e, 0x3b) : QColor(0x6f, 0x9f, 0xd8));
    pintor.fillRect(imagen.rect(), degradado);
    pintor.drawPixmap(12, (tamano.height() - 48) / 2, VubSalir::ImApli(48));
    QFont letra = pintor.font();
    letra.setPixelSize(26);
    letra.setBold(true);
    pintor.setFont(letra);
    pintor.setPen(Qt::white);
    const QRect texto = imagen.rect().adjusted(76, 0, 0, 0);
    pintor.drawText(texto, Qt::AlignVCenter | Qt::AlignLeft,
                    fiestas ? QStringLiteral("Felices Fiestas") : kTituloPrograma);
    return imagen;
}

} // namespace

Principal::Principal(QStringList argumentos, QWidget* parent)
    : QWidget(parent), argumentos_(std::move(argumentos)) {
    AjustarAPantalla(this);
    gInstancia = this;
    setObjectName(QStringLiteral("Principal"));
    setFocusPolicy(Qt::StrongFocus);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, kFondo);
    setPalette(fondo);
    setAutoFillBackground(true);

    setFixedSize(TwipsAPixeles(kTamano));
    setWindowTitle(TituloAplicacion());
    crearCabecera();
    crearOpciones();
    crearBarraInferior();
    crearMenus();
    CentrarFormulario(this);

    if (Pantalla::AltoTwips() < kAltoMinimo)
        Dialogos::Informacion(QStringLiteral(
            "Para trabajar con este programa la resolución de la pantalla de su monitor ha de ser "
            "de 800x600 píxeles. Utilice la opción de 'Configuración' del apartado 'Propiedades de "
            "la Pantalla'."));
}

Principal::~Principal() {
    if (gInstancia == this) gInstancia = nullptr;
}

Principal* Principal::Instancia() {
    return gInstancia;
}

void Principal::crearCabecera() {
    const QSize banda = TwipsAPixeles(QSize(kTamano.width(), 1200));
    imTema_ = new QLabel(this);
    imTema_->setObjectName(QStringLiteral("ImTema"));
    imTema_->setPixmap(Cabecera(banda, false));
    imTema_->setGeometry(QRect(QPoint(0, 0), banda));
    imNav_ = new QLabel(this);
    imNav_->setObjectName(QStringLiteral("ImNav"));
    imNav_->setPixmap(Cabecera(banda, true));
    imNav_->setGeometry(QRect(QPoint(0, 0), banda));
    imNav_->setCursor(Qt::WhatsThisCursor);
    const bool fiestas = EsPeriodoFiestas(Hoy());
    imNav_->setVisible(fiestas);
    imTema_->setVisible(!fiestas);
    if (fiestas)
        imNav_->setToolTip(
            QStringLiteral(" VUB les desea Felices Fiestas y un próspero Año Nuevo "));

    auto texto = [this](const QString& nombre, const QString& valor, int tamano, bool negrita) {
        auto* etiqueta = new QLabel(valor, this);
        etiqueta->setObjectName(nombre);
        QFont letra = etiqueta->font();
        letra.setPixelSize(tamano);
        letra.setBold(negrita);
        etiqueta->setFont(letra);
        QPalette blanco = etiqueta->palette();
        blanco.setColor(QPalette::WindowText, Qt::white);
        etiqueta->setPalette(blanco);
        etiqueta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return etiqueta;
    };
    lbEjercicio_ = texto(QStringLiteral("lbEjercicio"), QString::number(kAnyoFiscal), 30, true);
    lbEjercicio_->setGeometry(TwipsAPixeles(QRect(10200, 60, 2000, 600)));
    lbVer_ = texto(QStringLiteral("LbVer"), QStringLiteral("Versión ") + kVersion, 12, false);
    lbVer_->setGeometry(TwipsAPixeles(QRect(9200, 660, 3000, 255)));
    lbFecha_ = texto(QStringLiteral("LbFecha"),
                     FormatearFecha(Hoy(), u"Long Date"),
                     12, false);
    lbFecha_->setGeometry(TwipsAPixeles(QRect(6200, 900, 6000, 255)));

    imAyuda_ = new QToolButton(this);
    imAyuda_->setObjectName(QStringLiteral("ImAyuda"));
    imAyuda_->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    imAyuda_->setAutoRaise(true);
    imAyuda_->setToolTip(QStringLiteral("Ayuda"));
    imAyuda_->move(Punto(12300, 300));
    ConectarGuardado(imAyuda_, &QToolButton::clicked, this, [] { MostrarAyuda(); });
}

void Principal::crearOpciones() {
    for (const EntradaOpcion& entrada : Opciones::Tabla()) {
        if (!entrada.clave.startsWith(QStringLiteral("LbOp("))) continue;
        auto* etiqueta = new QLabel(entrada.titulo, this);
        const int indice = Opciones::IndiceDeClave(entrada.clave);
        etiqueta->setObjectName(entrada.clave);
        etiqueta->setEnabled(entrada.activa);
        etiqueta->setCursor(Qt::PointingHandCursor);
        etiqueta->installEventFilter(this);
        // As wide as the caption in bold, as the pointer over it shows it.
        etiqueta->resize(AnchoEnNegrita(etiqueta, entrada.titulo), etiqueta->sizeHint().height());
        // Hidden labels stand below the window's lower edge as well.
        etiqueta->move(0, height() + 100);
        etiqueta->setVisible(entrada.visible);
        lbOp_.insert(indice, etiqueta);
    }
    for (const Grupo& grupo : Grupos()) {
        auto* titulo = new QLabel(QString::fromUtf8(grupo.titulo), this);
        titulo->setObjectName(QStringLiteral("LbTit"));
        QFont letra = titulo->font();
        letra.setBold(true);
        letra.setPixelSize(14);
        titulo->setFont(letra);
        QPalette color = titulo->palette();
        color.setColor(QPalette::WindowText, kTitulos);
        titulo->setPalette(color);
        titulo->move(Punto(grupo.izquierda, grupo.arriba));
        int arriba = grupo.arriba + kSeparacion + 60;
        for (int indice : grupo.opciones) {
            lbOp_.value(indice)->move(Punto(grupo.izquierda + 150, arriba));
            arriba += kSeparacion;
        }
    }
    for (int indice : kFamilia)
        lbOp_.value(indice)->setToolTip(lbOp_.value(indice)->text() + u' ' +
                                        QString::number(kAnyoFiscal));
}

void Principal::mostrarEnlaces() {
    const QString web = LeerIni(FicheroIni, QStringLiteral("General"), QStringLiteral("PaginaWeb"));
    const QString correo =
        LeerIni(FicheroIni, QStringLiteral("General"), QStringLiteral("CorreoSoporte"));
    if (!web.isEmpty()) textosBarra_.insert(120, web);
    if (!correo.isEmpty()) textosBarra_.insert(121, correo);
    colocarBarraInferior();
}

void Principal::crearBarraInferior() {
    auto* rotulo = new QLabel(QStringLiteral("Otras opciones:"), this);
    rotulo->setObjectName(QStringLiteral("LbOtras"));
    rotulo->move(Punto(270, 7965));
    for (qsizetype i = 1; i < kBarraInferior.size(); ++i)
        barras_.append(new QLabel(QStringLiteral("|"), this));
    for (int indice : kBarraInferior)
        textosBarra_.insert(indice, lbOp_.value(indice)->text());
    colocarBarraInferior();
    lbPathDatos_ = new QLabel(this);
    lbPathDatos_->setObjectName(QStringLiteral("LbPathDatos"));
    lbPathDatos_->setGeometry(TwipsAPixeles(QRect(270, 8400, 10000, 285)));
    lbPathDatos_->setCursor(Qt::PointingHandCursor);
    lbPathDatos_->setToolTip(QStringLiteral("Cambiar Directorio de Datos"));
    lbPathDatos_->installEventFilter(this);
    lbSalir_ = new QLabel(QStringLiteral("Salir"), this);
    lbSalir_->setObjectName(QStringLiteral("LbSalir"));
    lbSalir_->setCursor(Qt::PointingHandCursor);
    lbSalir_->move(Punto(12000, 8400));
    lbSalir_->installEventFilter(this);
    // Alt+S, as the label's access key did.
    auto* atajo = new QShortcut(QKeySequence(QStringLiteral("Alt+S")), this);
    connect(atajo, &QShortcut::activated, this, &QWidget::close);
}

// The labels of the lower bar side by side, each as wide as its text in bold, up to the window's
// right edge. The web and mail addresses, last and of any length, share what the others leave,
// shortened to it when they do not fit.
void Principal::colocarBarraInferior() {
    const int arriba = TwipsAPixeles(7965);
    const int inicio = TwipsAPixeles(270 + 1500);
    const int trasEtiqueta = TwipsAPixeles(150);
    const int trasBarra = TwipsAPixeles(250);
    QHash<int, int> anchos;
    int fijas = 0;
    for (int indice : kBarraInferior) {
        anchos.insert(indice, AnchoEnNegrita(lbOp_.value(indice), textosBarra_.value(indice)));
        if (!kEnlaces.contains(indice)) fijas += anchos.value(indice);
    }
    // The window as laid out: on a small screen it scrolls inside a narrower one.
    const int sobra = TwipsAPixeles(kTamano.width() - 270) - inicio - fijas -
                      int(barras_.size()) * (trasEtiqueta + trasBarra);
    const int web = anchos.value(kEnlaces[0]);
    const int correo = anchos.value(kEnlaces[1]);
    if (web + correo > sobra) {
        // Each has half at least, and what the other does not need.
        const int paraWeb = std::min(web, std::max(sobra / 2, sobra - correo));
        anchos.insert(kEnlaces[0], paraWeb);
        anchos.insert(kEnlaces[1], sobra - paraWeb);
    }
    int izquierda = inicio;
    for (qsizetype i = 0; i < kBarraInferior.size(); ++i) {
        QLabel* etiqueta = lbOp_.value(kBarraInferior[i]);
        MostrarRecortado(etiqueta, textosBarra_.value(kBarraInferior[i]),
                         anchos.value(kBarraInferior[i]), Negrita(etiqueta));
        etiqueta->setGeometry(izquierda, arriba, AnchoEnNegrita(etiqueta, etiqueta->text()),
                              etiqueta->sizeHint().height());
        izquierda += etiqueta->width() + trasEtiqueta;
        if (i < barras_.size()) {
            barras_[i]->move(izquierda, arriba);
            izquierda += trasBarra;
        }
    }
}

QMenu* Principal::crearMenu(const QString& nombre, const QString& titulo) {
    auto* menu = new QMenu(titulo, this);
    menu->setObjectName(nombre);
    menus_.insert(nombre, menu);
    return menu;
}

void Principal::crearMenus() {
    // Submenus first, so that the menus that hold them find them.
    for (const QString& nombre : {QStringLiteral("MnGenMov"), QStringLiteral("MnEpi"),
                                  QStringLiteral("MnCod"), QStringLiteral("MnBD")})
        crearMenu(nombre, QString());
    menus_.insert(QStringLiteral("Mn(20)"), crearMenu(QStringLiteral("MnUti"),
                                                      QStringLiteral("Utilidades")));
    menus_.insert(QStringLiteral("Mn(50)"), crearMenu(QStringLiteral("MnLibros"),
                                                      QStringLiteral("Listado libros oficiales")));
    menus_.insert(QStringLiteral("Mn(60)"), crearMenu(QStringLiteral("MnOtrosImpMas"),
                                                      QStringLiteral("Otros Impresos +")));
    for (const EntradaOpcion& entrada : Opciones::Tabla()) {
        QMenu* menu = menus_.value(MenuDeClave(entrada.clave));
        if (!menu) continue;
        const int indice = Opciones::IndiceDeClave(entrada.clave);
        if ((menu->objectName() == QStringLiteral("MnUti") && indice == 52) ||
            (menu->objectName() == QStringLiteral("MnBD") && indice == 20))
            menu->addSeparator();
        QAction* accion = nullptr;
        if (entrada.accion == Accion::Menu && menus_.contains(entrada.destino)) {
            QMenu* submenu = menus_.value(entrada.destino);
            submenu->setTitle(entrada.titulo);
            accion = menu->addMenu(submenu);
        } else {
            accion = menu->addAction(entrada.titulo);
            const QString clave = entrada.clave;
            ConectarGuardado(accion, &QAction::triggered, this,
                             [this, clave] { EjecutarOpcion(clave); });
        }
        accion->setObjectName(entrada.clave);
        accion->setVisible(entrada.visible);
        elementos_.insert(entrada.clave, accion);
    }

    QMenu* exes = crearMenu(QStringLiteral("MnExes"), QStringLiteral("Exes anteriores"));
    menus_.insert(QStringLiteral("Mn(100)"), exes);
    for (int i = 0; i <= 5; ++i) {
        QAction* accion = exes->addAction(
            i == 0 ? QStringLiteral("(No existe ninguna versión anterior)") : QString());
        accion->setObjectName(QStringLiteral("MnExes(%1)").arg(i));
        accion->setVisible(i == 0);
        elementos_.insert(accion->objectName(), accion);
        ConectarGuardado(accion, &QAction::triggered, this, [accion] {
            if (!accion->data().toString().isEmpty())
                EjecutarExe(accion->text(), accion->data().toString(), QString());
        });
    }
    QMenu* favoritos = crearMenu(QStringLiteral("MnFav"), QStringLiteral("FAVORITOS"));
    menus_.insert(QStringLiteral("Mn(110)"), favoritos);
    for (int i = 0; i <= 9; ++i) {
        QAction* accion = favoritos->addAction(QString());
        accion->setObjectName(QStringLiteral("MnFav(%1)").arg(i));
        accion->setVisible(i == 0);
        elementos_.insert(accion->objectName(), accion);
        // The item's Tag is the option it runs.
        ConectarGuardado(accion, &QAction::triggered, this, [this, accion] {
            bool numero = false;
            const int opcion = accion->data().toString().toInt(&numero);
            if (numero) LbOpClick(opcion);
        });
    }
}

QLabel* Principal::LbOp(int indice) const {
    return lbOp_.value(indice);
}

QMenu* Principal::Mn(int indice) const {
    return menus_.value(QStringLiteral("Mn(%1)").arg(indice));
}

QMenu* Principal::Menu(const QString& nombre) const {
    return menus_.value(nombre);
}

QAction* Principal::Elemento(const QString& clave) const {
    return elementos_.value(clave);
}

void Principal::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (!arrancado_) QMetaObject::invokeMethod(this, &Principal::Activar, Qt::QueuedConnection);
}

void Principal::Activar() {
    if (arrancado_ || !SalirSinPreguntar) return;
    arrancado_ = true;
    SalirSinPreguntar = false;
    if (windowTitle() != TituloAplicacion())
        Dialogos::Mensaje(
            QStringLiteral("No coincide el Título de la aplicación con el Principal.Caption"),
            Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
            QStringLiteral("Información Interna"));
    if (!SecuenciaArranque()) {
        terminar();
        return;
    }
    LbOp(111)->setEnabled(ExisteEjercicioAnterior());
    mostrarEnlaces();
    mostrarPathDatos();
    if (const std::optional<int> carpeta = CarpetaLineaComandos(LineaComandos(argumentos_)))
        Opciones::LlamarOpcion(QStringLiteral("E"), *carpeta);
}

void Principal::mostrarPathDatos() {
    lbPathDatos_->setText(QStringLiteral("Directorio de Datos en  ") + PathDatos);
}

void Principal::terminar() {
    SalirSinPreguntar = true;
    close();
}

void Principal::closeEvent(QCloseEvent* evento) {
    if (descargado_) {
        evento->accept();
        return;
    }
    if (!SalirSinPreguntar) {
        ResultadoTabla.clear();
        VubSalir salir(this);
        salir.exec();
        if (ResultadoTabla == QStringLiteral("No")) {
            evento->ignore();
            return;
        }
    }
    evento->accept();
    descargar();
}

void Principal::descargar() {
    descargado_ = true;
    std::optional<ProgramaSiguiente> siguiente;
    if (const EntradaOpcion* familia = Opciones::Buscar(Opciones::ClaveLbOp(ProgramaAlSalir));
        ProgramaAlSalir >= 0 && familia)
        siguiente = ProgramaSiguiente{LbOp(ProgramaAlSalir)->toolTip(),
                                    ProgramaFamilia(familia->destino)};
    DescargarPrograma(siguiente, ActualizacionPendiente
                                     ? std::optional<QString>(ComandoActualizacion)
                                     : std::nullopt);
    Q_EMIT terminado();
}

void Principal::keyPressEvent(QKeyEvent* evento) {
    const bool mayusculas = evento->modifiers() & Qt::ShiftModifier;
    switch (evento->key()) {
    case Qt::Key_F1:
        MostrarAyuda();
        return;
    case Qt::Key_F2:
        if (!mayusculas) AbrirTraspaso();
        return;
    case Qt::Key_F3:
        if (!mayusculas) CambiarDirectorio();
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        QWidget::keyPressEvent(evento);
    }
}

bool Principal::eventFilter(QObject* objeto, QEvent* evento) {
    auto* etiqueta = qobject_cast<QLabel*>(objeto);
    // A disabled label answers no click, whoever sends it.
    const bool esOpcion = etiqueta && etiqueta->isEnabled() && lbOp_.key(etiqueta, -1) >= 0;
    switch (evento->type()) {
    case QEvent::Enter:
        if (esOpcion) resaltar(etiqueta);
        break;
    case QEvent::Leave:
        if (esOpcion) resaltar(nullptr);
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(evento)->button() != Qt::LeftButton) break;
        if (esOpcion) {
            LbOpClick(lbOp_.key(etiqueta));
            return true;
        }
        if (etiqueta == lbPathDatos_) {
            CambiarDirectorio();
            return true;
        }
        if (etiqueta == lbSalir_) {
            close();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void Principal::resaltar(QLabel* etiqueta) {
    for (QLabel* opcion : std::as_const(lbOp_)) {
        QFont letra = opcion->font();
        letra.setBold(opcion == etiqueta);
        opcion->setFont(letra);
    }
}
