#include "forms/engine/ventana_impreso.h"

#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/capa_campo.h"
#include "core/contribuyente_actual.h"
#include "core/favoritos.h"
#include "core/globales.h"
#include "core/herramientas_campo.h"
#include "core/opciones.h"
#include "core/propiedades_control.h"
#include "core/rutinas_gen.h"
#include "core/rutinas_texto.h"
#include "core/tratar_error.h"
#include "forms/engine/escalas.h"
#include "forms/engine/formato_campo.h"
#include "forms/engine/hoja_impreso.h"
#include "forms/engine/lenguaje_calculo.h"
#include "forms/engine/paginas_impreso.h"
#include "forms/engine/recalculo.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/valores_defecto.h"
#include "forms/engine/valores_impreso.h"
#include "maintenance/ayudas_mantenimiento.h"
#include "maintenance/selec_codigo.h"
#include "maintenance/selec_socio.h"
#include "maintenance/seleccion_comun.h"
#include "platform/shell/documentos.h"
#include "platform/text/formato.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/puntero.h"
#include "platform/ui/reloj.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kVentanaImpreso = QStringLiteral("ImpresosPan");

QString Clave(const char* menu, int indice) {
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(menu)).arg(indice);
}

void Pintar(QWidget* w, quint32 bgr) {
    QPalette paleta = w->palette();
    paleta.setColor(QPalette::Window, ColorDesdeBgr(bgr));
    paleta.setColor(QPalette::Base, ColorDesdeBgr(bgr));
    w->setPalette(paleta);
    w->setAutoFillBackground(true);
}

int Pixeles(int twips) {
    return twips / TwipsPorPixel;
}

} // namespace

VentanaImpreso::VentanaImpreso(const QString& tag, const QString& parametros, QWidget* padre)
    : QDialog(padre), tag_(tag), parametros_(parametros),
      almacen_(Espacio(), DbDatos, DbLegal), contribuyente_(RsContribuyentes), socio_(RsSocios) {
    AjustarAPantalla(this);
    setObjectName(kVentanaImpreso);
    setWindowTitle(QStringLiteral("PresentarGuia1"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    PonerTag(this, tag);
    setProperty("Parametros", parametros);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto* barra = new QMenuBar(this);
    raiz->setMenuBar(barra);

    pcWin_ = new QScrollArea(this);
    pcWin_->setObjectName(QStringLiteral("PcWin"));
    pcWin_->setWidgetResizable(false);
    pcWin_->setFocusPolicy(Qt::NoFocus);
    Pintar(pcWin_->viewport(), 0xFFFFFF);
    pcFondo_ = new HojaImpreso;
    pcFondo_->setObjectName(QStringLiteral("PcFondo"));
    pcWin_->setWidget(pcFondo_);
    pcWin_->hide();
    raiz->addWidget(pcWin_, 1);

    for (int i = 0; i < 2; ++i) {
        cmp_[i] = new QLineEdit(pcFondo_);
        cmp_[i]->setObjectName(Clave("Cmp", i));
        cmp_[i]->setFrame(false);
        cmp_[i]->setAlignment(i == 0 ? Qt::AlignRight : Qt::AlignLeft);
        Pintar(cmp_[i], 0x00D5EEFC);
        cmp_[i]->hide();
        cmp_[i]->installEventFilter(this);
        // A paste, a cut, a drop and undo meet the check of the box's type as its keys do.
        InstalarCapaCampo(cmp_[i]);
        ConectarGuardado(cmp_[i], &QLineEdit::textChanged, this, [this, i] {
            if (bandera_[i]) cambio(i);
        });
    }

    auto* pcMsg = new QFrame(this);
    pcMsg->setObjectName(QStringLiteral("PcMsg"));
    Pintar(pcMsg, 0x009BD4FF);
    auto* filaMsg = new QHBoxLayout(pcMsg);
    filaMsg->setContentsMargins(Pixeles(400), 1, 4, 1);
    lbMensaje_ = new EtiquetaRecortada(pcMsg);
    lbCod_ = new QLabel(pcMsg);
    lbCod_->setObjectName(QStringLiteral("LbCod"));
    lbCod_->setFont(QFont(QStringLiteral("Courier"), 10));
    filaMsg->addWidget(lbMensaje_, 1);
    filaMsg->addWidget(lbCod_);
    raiz->addWidget(pcMsg);

    pcAyuda_ = new QFrame(this);
    pcAyuda_->setObjectName(QStringLiteral("pcAyuda"));
    pcAyuda_->setFrameShape(QFrame::Box);
    Pintar(pcAyuda_, ColorSistema::FondoInformacion);
    lbInfo_ = new QLabel(pcAyuda_);
    lbInfo_->setObjectName(QStringLiteral("lbInfo"));
    lbInfo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* salirAyuda = new QToolButton(pcAyuda_);
    salirAyuda->setObjectName(QStringLiteral("lbSalirAyuda"));
    salirAyuda->setText(QStringLiteral(" X"));
    salirAyuda->setToolTip(QStringLiteral(" Ocultar la ayuda "));
    salirAyuda->setAutoRaise(true);
    connect(salirAyuda, &QToolButton::clicked, pcAyuda_, &QWidget::hide);
    pcAyuda_->hide();

    pcInfo_ = new QLabel(QStringLiteral("   Actualizando ..."), this);
    pcInfo_->setObjectName(QStringLiteral("PcInfo"));
    pcInfo_->setFrameShape(QFrame::Box);
    Pintar(pcInfo_, 0xFFFFFF);
    pcInfo_->hide();

    // Menus.
    auto accion = [this](QMenu* menu, const QString& nombre, const QString& texto) {
        QAction* a = menu->addAction(texto);
        a->setObjectName(nombre);
        acciones_.insert(nombre, a);
        return a;
    };
    auto alto = [this, barra](const QString& nombre, const QString& texto) {
        QAction* a = barra->addAction(texto);
        a->setObjectName(nombre);
        acciones_.insert(nombre, a);
        return a;
    };
    QMenu* mImpreso = barra->addMenu(QStringLiteral("&Impreso"));
    acciones_.insert(Clave("Menu", 0), mImpreso->menuAction());
    for (int i = 1; i <= 38; ++i) {
        QAction* a = accion(mImpreso, Clave("MImpreso", i), QString());
        a->setVisible(false);
        mImpreso_.append(a);
        ConectarGuardado(a, &QAction::triggered, this, [this, i] {
            pcAyuda_->hide();
            elegirPagina(i);
        });
    }
    mImpreso->addSeparator();
    ConectarGuardado(
        accion(mImpreso, Clave("MImpreso", 40), QStringLiteral("&Cambio de Código - Trimestre")),
        &QAction::triggered, this, [this] {
            pcAyuda_->hide();
            OpCambioCodigo();
        });
    QMenu* mHoja = barra->addMenu(QStringLiteral("&Hoja"));
    acciones_.insert(Clave("Menu", 10), mHoja->menuAction());
    const struct {
        int indice;
        const char* texto;
        int tecla;
    } paginas[] = {{0, "&Primera\tF5", Qt::Key_F5},
                   {5, "&Anterior\tF6", Qt::Key_F6},
                   {10, "&Siguiente\tF7", Qt::Key_F7},
                   {15, "&Ultima\tF8", Qt::Key_F8}};
    for (const auto& p : paginas) {
        QAction* a = accion(mHoja, Clave("MHoja", p.indice), QString::fromUtf8(p.texto));
        navegacionHoja_.append(a);
        const int tecla = p.tecla;
        ConectarGuardado(a, &QAction::triggered, this, [this, tecla] {
            pcAyuda_->hide();
            const CambioHoja cambio = GestionDeHojas(tecla, hojaActual_, totalHojas_);
            if (cambio.pitido) QApplication::beep();
            if (cambio.hoja) irAHoja(cambio.hoja);
        });
    }
    navegacionHoja_.append(mHoja->addSeparator());
    ConectarGuardado(accion(mHoja, Clave("MHoja", 30), QStringLiteral("Inicializar &Campos")),
                     &QAction::triggered, this, [this] {
                         pcAyuda_->hide();
                         OpIniCampos();
                     });
    const struct {
        int indice;
        const char* texto;
        void (VentanaImpreso::*orden)();
    } ordenes[] = {{25, "&Grabar", &VentanaImpreso::Grabar},
                   {35, "I&mprimir", &VentanaImpreso::OpImprimir},
                   {40, "&Eliminar", &VentanaImpreso::OpEliminar},
                   {50, "Imp&ortar", &VentanaImpreso::OpImportar}};
    for (const auto& o : ordenes) {
        auto orden = o.orden;
        ConectarGuardado(alto(Clave("Menu", o.indice), QString::fromUtf8(o.texto)),
                         &QAction::triggered, this, [this, orden] {
                             pcAyuda_->hide();
                             (this->*orden)();
                         });
    }
    menuAyuda_ = barra->addMenu(QStringLiteral("&Ayuda        "));
    acciones_.insert(Clave("Menu", 55), menuAyuda_->menuAction());
    menuAyuda_->menuAction()->setVisible(false);
    for (int k = 0; k <= 6; ++k) {
        QAction* a = accion(menuAyuda_, Clave("MnAyuda", k), QString());
        a->setVisible(false);
        documentos_.append(QString());
        ConectarGuardado(a, &QAction::triggered, this, [this, k] {
            pcAyuda_->hide();
            const QString ruta = documentos_.value(k);
            // Only a document of the program's year folder, handed to the desktop as a path.
            if (!DocumentoDeCarpeta(CarpetaAnyo(), ruta)) {
                Dialogos::Informacion(
                    QStringLiteral("No se encuentra el documento de ayuda en la carpeta del "
                                   "programa."));
                return;
            }
            if (Documentos::Abrir(ruta) <= 32)
                Dialogos::Informacion(QStringLiteral("No se ha podido abrir el fichero ") + ruta + u'.');
        });
    }
    ConectarGuardado(alto(Clave("Menu", 99), QStringLiteral("&Salir          ")),
                     &QAction::triggered, this, [this] {
                         pcAyuda_->hide();
                         close();
                     });

    connect(Vs(), &QScrollBar::valueChanged, pcAyuda_, &QWidget::hide);
    ConectarGuardado(pcFondo_, &HojaImpreso::soltado, this, &VentanaImpreso::seleccionarCampo);

    // Window width 12075 twips; as high as the screen allows, below the desktop's panels and
    // with its own title bar.
    const QMargins marco = Pantalla::Marco(this);
    resize(TwipsAPixeles(12075),
           std::max(Pantalla::Disponible().height() - marco.top() - marco.bottom(), 300));

    falloApertura_ = !almacen_.AbrirFicheros();
}

VentanaImpreso::~VentanaImpreso() = default;

QScrollBar* VentanaImpreso::Vs() const {
    return pcWin_->verticalScrollBar();
}

QAction* VentanaImpreso::Accion(const QString& nombre) const {
    return acciones_.value(nombre);
}

void VentanaImpreso::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (primeraVez_) {
        primeraVez_ = false;
        QTimer::singleShot(0, this, &VentanaImpreso::activar);
    }
}

void VentanaImpreso::activar() {
    if (falloApertura_) {
        estadoCambios_ = 99;
        done(QDialog::Rejected);
        return;
    }
    bool esNumero = false;
    const int opcion = parametros_.toInt(&esNumero);
    if (esNumero) {
        AnadirFavorito(opcion);
        titulo_ = TituloOpcion(opcion).value_or(parametros_);
    } else {
        titulo_ = parametros_;
    }
    setWindowTitle(titulo_);
    codigoModelo_ = tag_.mid(1);
    pcFondo_->fijarPuntos(TamanoFuente(codigoModelo_));
    QString propuesto = tag_.startsWith(u'A') ? QStringLiteral("A") : QStringLiteral("1");
    if (codigoModelo_ == u"01") {
        codigoModelo_ = QStringLiteral("004");
        propuesto = QStringLiteral("A");
    }
    estadoCambios_ = 0;
    const QString primera = FicheroHoja(CarpetaAnyo(), codigoModelo_, propuesto, 1);
    if (QFileInfo::exists(primera) && pcFondo_->cargarImagen(primera)) pcWin_->show();

    QString periodoDado;
    if (tag_.startsWith(u'A'))
        periodoDado = QStringLiteral("A");
    else if (codigoModelo_ == u"311" || codigoModelo_ == u"371")
        periodoDado = QStringLiteral("4");
    if (!elegir(periodoDado, true) || !cargarElegido()) {
        estadoCambios_ = 99;
        done(QDialog::Rejected);
    }
}

bool VentanaImpreso::elegir(const QString& periodoDado, bool ajustes349) {
    setProperty("Parametros", QString());
    if (!respuestaFija_.isEmpty()) {
        setProperty("Parametros", respuestaFija_);
    } else if (codigoModelo_ == u"130" || codigoModelo_ == u"131") {
        SelecSocio selector(this);
        PonerTag(&selector, periodoDado);
        selector.exec();
    } else {
        SelecCodigo selector(this);
        PonerTag(&selector, periodoDado);
        selector.setProperty("Parametros", codigoModelo_);
        if (ajustes349 && codigoModelo_ == u"349") {
            selector.Lb(1)->setText(QStringLiteral("Período"));
            if (SituarContribuyente(UltimoCodigo()) &&
                RsContribuyentes.value(QStringLiteral("IvaMensual")).toString() == u"No")
                selector.Cmp(1)->setMaxLength(1);
        }
        selector.exec();
    }
    return !property("Parametros").toString().isEmpty();
}

bool VentanaImpreso::cargarElegido() {
    const QString respuesta = property("Parametros").toString();
    const QStringList partes = respuesta.split(u',');
    if (partes.size() < 3) return false;
    prefijo_ = partes[0];
    periodo_ = partes[1];
    codigoContribuyente_ = partes[2].trimmed();
    codigoImpreso_ = prefijo_ == u"S" ? respuesta.mid(14).trimmed() : codigoContribuyente_;
    lbCod_->setText(QStringLiteral("Código  ") + codigoImpreso_);
    PonerTag(lbCod_, periodo_);
    PunteroEspera espera;
    abierto_ = false;
    bool hallado = false;
    try {
        hallado = SituarContribuyente(codigoContribuyente_);
        if (hallado && prefijo_ == u"S")
            hallado = BuscarCodigoNif(codigoContribuyente_, codigoImpreso_, RsSocios);
    } catch (const ErrorSistema& e) {
        TratarError(kVentanaImpreso, QStringLiteral("Form_Activate()"), e);
        hallado = false;
    }
    if (!hallado) return false;
    // The form's own taxpayer and partner: a change of code left without an answer moves the
    // shared rows to the chooser's taxpayer, and the form must not import, recalculate or mark
    // direct debit with that one.
    contribuyente_ = RegistroRecordset::FilaPropia(RsContribuyentes);
    socio_ = RegistroRecordset::FilaPropia(RsSocios);
    ContextoImpreso& ctx = impreso_.contexto;
    ctx.modelo = codigoModelo_;
    ctx.periodo = periodo_;
    ctx.prefijo = prefijo_;
    ctx.codigo = codigoImpreso_;
    ctx.tag = tag_;
    ctx.contribuyente = &contribuyente_;
    ctx.socio = &socio_;
    if (!almacen_.CargarImpreso(impreso_)) return false;
    if (codigoModelo_ == u"214") EscalaGraCargar(DbLegal, impreso_.escala, QStringLiteral("214E"));
    abierto_ = true;
    // A form just loaded has no changes: a No to saving the one before does not carry over.
    estadoCambios_ = 0;
    cargarMenu();
    hojaActual_ = 1;
    PresentarHoja(1);
    return true;
}

void VentanaImpreso::cargarMenu() {
    totalHojas_ = impreso_.numeroHojas();
    const QList<ElementoPagina> titulos = TitulosPaginas(codigoModelo_, totalHojas_);
    for (int i = 0; i < mImpreso_.size(); ++i) {
        const bool hay = i < titulos.size();
        mImpreso_[i]->setText(hay ? titulos[i].titulo : QString());
        mImpreso_[i]->setVisible(hay && titulos[i].visible);
    }
    const bool variasHojas = totalHojas_ > 1 || codigoModelo_ == u"036" || codigoModelo_ == u"390";
    for (QAction* a : navegacionHoja_)
        a->setVisible(variasHojas);
    cargarMenuAyudas();
}

void VentanaImpreso::cargarMenuAyudas() {
    for (int k = 0; k < documentos_.size(); ++k) {
        documentos_[k].clear();
        Accion(Clave("MnAyuda", k))->setVisible(false);
    }
    menuAyuda_->menuAction()->setVisible(false);
    for (const DocumentoAyuda& d : DocumentosAyuda(CarpetaAnyo(), codigoModelo_)) {
        QAction* a = Accion(Clave("MnAyuda", d.indice));
        a->setText(d.titulo);
        a->setVisible(true);
        documentos_[d.indice] = d.ruta;
        menuAyuda_->menuAction()->setVisible(true);
    }
}

void VentanaImpreso::elegirPagina(int indice) {
    if (!abierto_) return;
    const bool certificado = codigoModelo_ == u"002" || codigoModelo_ == u"003";
    if (!certificado) {
        paginaElegida_ = indice;
        if (indice == hojaActual_) {
            QApplication::beep();
            return;
        }
        irAHoja(indice);
        return;
    }
    if (indice == 35) {
        if (hojaActual_ + 1 < totalHojas_) irAHoja(hojaActual_ + 1);
    } else if (indice != hojaActual_) {
        irAHoja(indice);
    }
}

void VentanaImpreso::irAHoja(int hoja) {
    // The box is left as Enter leaves it: what it shows is what it holds.
    if (!dejarCampo()) return;
    hojaActual_ = hoja;
    paginaElegida_ = hoja;
    PresentarHoja(hoja);
}

void VentanaImpreso::PresentarHoja(int hoja) {
    PunteroEspera espera;
    pcAyuda_->hide();
    QString titulo = titulo_;
    if (periodo_ != u"A") titulo += QStringLiteral(" - Trimestre ") + periodo_;
    titulo += QStringLiteral(", hoja ") + QString::number(hojaActual_);
    setWindowTitle(titulo);
    try {
        const QString fichero = FicheroHoja(CarpetaAnyo(), codigoModelo_, periodo_, hoja);
        if (QFileInfo::exists(fichero) && pcFondo_->cargarImagen(fichero)) {
            cargarDatosContribuyente_ = true;
            // The scroll bar's small step: a twentieth of what the page overhangs the frame.
            const int sobra = std::max(0, pcFondo_->height() - pcWin_->viewport()->height());
            pasoTwips_ = std::max((sobra * TwipsPorPixel + 30) / 20, TwipsPorPixel);
            pcWin_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            pcWin_->show();
            // Wide enough for the whole width of the page beside its scroll bar.
            const int ancho = pcFondo_->width() + Vs()->sizeHint().width() +
                              2 * pcWin_->frameWidth() + 2;
            if (width() < ancho) resize(ancho, height());
            Vs()->setValue(0);
            pcFondo_->mostrarCampos(impreso_, hoja);
            entrarCampo(CampoSiguiente(impreso_, hoja, 0));
            cargarDatosContribuyente_ = false;
        } else {
            if (avisarSinImagen_) {
                avisarSinImagen_ = false;
                Dialogos::Informacion(QStringLiteral("No se ha encontrado la hoja ") +
                                      QStringLiteral("%1").arg(hoja, 2, 10, QChar(u'0')) +
                                      QStringLiteral(" del modelo ") + codigoModelo_ + u'E' +
                                      periodo_ + u'.');
            }
            pcWin_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            pcWin_->show();
            pcFondo_->vaciar(pcWin_->viewport()->size());
            cmp_[0]->hide();
            cmp_[1]->hide();
            campoActual_ = -1;
        }
    } catch (const ErrorSistema& e) {
        cargarDatosContribuyente_ = false;
        TratarError(kVentanaImpreso, QStringLiteral("PresentarHoja()"), e);
    }
}

void VentanaImpreso::entrarCampo(const BusquedaCampo& busqueda) {
    if (busqueda.pitido) QApplication::beep();
    campoActual_ = busqueda.slot;
    if (busqueda.slot < 0) {
        // No accessible box on this page: nothing is entered.
        cmp_[0]->hide();
        cmp_[1]->hide();
    } else {
        presentarCampo(busqueda.slot);
    }
    if (Vs()->maximum() > 0) {
        if (busqueda.desplazar == BusquedaCampo::Desplazar::AlFinal)
            Vs()->setValue(Vs()->maximum());
        else if (busqueda.desplazar == BusquedaCampo::Desplazar::AlPrincipio)
            Vs()->setValue(0);
    }
}

void VentanaImpreso::ponerTexto(int indice, const QString& texto) {
    bandera_[indice] = false;
    cmp_[indice]->setText(texto);
    // The edit box serves every box of the page: the same text shown for another box is the
    // program's too, checked by that box's format as the user edits it.
    TextoDelPrograma(cmp_[indice]);
    bandera_[indice] = true;
}

void VentanaImpreso::presentarCampo(int slot) {
    CampoImpreso& c = impreso_.Hojas(hojaActual_, slot);
    const int indice = c.esTexto() ? 1 : 0;
    QLineEdit* e = cmp_[indice];
    // A shorter limit cuts the text still shown, that of the box left: that cut is no typing
    // into this box.
    const bool bandera = bandera_[indice];
    bandera_[indice] = false;
    PonerTag(e, FormatoDeCapa(c));
    e->setMaxLength(c.NumCar > 0 ? c.NumCar : 32767);
    bandera_[indice] = bandera;
    QString texto;
    try {
        texto = TextoEdicion(impreso_, c, cargarDatosContribuyente_);
    } catch (const ErrorSistema& error) {
        TratarError(kVentanaImpreso, QStringLiteral("PresentarCampo()"), error);
        texto = FormatoCampo(c);
    }
    ponerTexto(indice, texto);
    e->setFont(pcFondo_->fuenteCampos());
    e->setGeometry(Pixeles(c.PCurrX + 15), Pixeles(c.PCurrY), std::max(Pixeles(c.PAncho), 8),
                   std::max(Pixeles(c.PAlto), 8));
    e->selectAll();
    e->show();
    e->raise();
    cmp_[1 - indice]->hide();
    lbMensaje_->ponerTexto(QString());
    pcAyuda_->hide();
    if (c.IndiceAyuda != -1) {
        const QString ayuda = impreso_.AyudasCampos(c.IndiceAyuda);
        if (ayuda.contains(QStringLiteral("\r\n")))
            presentarValoresDeAyuda(indice, ayuda);
        else
            lbMensaje_->ponerTexto(ayuda);
    }
    pcFondo_->update();
    e->setFocus();
}

int VentanaImpreso::pasoPixeles() const {
    return std::max(pasoTwips_ / TwipsPorPixel, 1);
}

void VentanaImpreso::desplazarHoja() {
    if (Vs()->maximum() <= 0 || campoActual_ < 0) return;
    const QLineEdit* e = cmp_[0]->isVisible() ? cmp_[0] : cmp_[1];
    const int valor = DesplazarHoja(
        Vs()->value() * TwipsPorPixel, Vs()->maximum() * TwipsPorPixel, pasoTwips_,
        e->y() * TwipsPorPixel, e->height() * TwipsPorPixel,
        pcWin_->viewport()->height() * TwipsPorPixel);
    Vs()->setValue(valor / TwipsPorPixel);
}

CampoImpreso* VentanaImpreso::campoActual() {
    if (!abierto_ || campoActual_ < 0) return nullptr;
    return &impreso_.Hojas(hojaActual_, campoActual_);
}

bool VentanaImpreso::campoLegible() {
    const CampoImpreso* c = campoActual();
    if (!c) return true;
    const QLineEdit* e = cmp_[c->esTexto() ? 1 : 0];
    return FalloCampo(Tag(e), e->text()).isEmpty() && FalloFecha(Tag(e), e->text()).isEmpty();
}

bool VentanaImpreso::dejarCampo() {
    CampoImpreso* c = campoActual();
    if (!c) return true;
    QLineEdit* e = cmp_[c->esTexto() ? 1 : 0];
    if (RechazarCampo(e, true)) return false;
    // A date is kept as it is shown, its digits completed ("150316" is 15-03-2016).
    if (c->TipoCampo == u'F') {
        if (const std::optional<QDate> fecha = FechaDeCampo(e->text())) {
            const QString mostrada = FormatearFecha(*fecha, u"dd-mm-yyyy");
            if (mostrada != e->text()) e->setText(mostrada);
        }
    }
    guardarEdicion();
    return true;
}

void VentanaImpreso::guardarEdicion() {
    CampoImpreso* c = campoActual();
    if (!c) return;
    const QLineEdit* e = cmp_[c->esTexto() ? 1 : 0];
    try {
        pcFondo_->refrescarCampo(*c, e->text());
    } catch (const ErrorSistema& error) {
        TratarError(kVentanaImpreso, QStringLiteral("RefrescarCampo()"), error);
    }
}

bool VentanaImpreso::reglas130(int indice) {
    if (indice != 0 || (tag_ != u"T130" && tag_ != u"T131") || hojaActual_ != 1) return false;
    const bool es130 = tag_ == u"T130";
    const int rendimiento = es130 ? 31 : 8;
    const int pagos = es130 ? 32 : 9;
    const int deduccion = es130 ? 36 : 44;
    const QString texto = cmp_[0]->text();
    auto poner = [&](const QString& nuevo) {
        if (texto == nuevo) return false;
        // Setting the text runs this handling again, which stores the new text.
        cmp_[0]->setText(nuevo);
        return true;
    };
    if (campoActual_ == impreso_.IndexCampos(1, pagos)) {
        if (impreso_.campo(1, rendimiento).ValorNume < 0) return poner(QStringLiteral("0,00"));
    } else if (campoActual_ == impreso_.IndexCampos(1, deduccion)) {
        CampoImpreso& d = impreso_.campo(1, deduccion);
        if (EnMoneda(impreso_.campo(1, rendimiento).ValorNume - impreso_.campo(1, pagos).ValorNume) <=
            0) {
            d.ValorNume = 0;
            if (poner(QStringLiteral("0,00"))) return true;
        }
        // The quarter's most is checked on what is typed, so that no larger amount is stored
        // or filed.
        const std::optional<Importe> tecleado = LeerImporte(texto);
        if (tecleado && *tecleado > Importe::desdeCentimos(66014))
            return poner(QStringLiteral("660,14"));
    }
    return false;
}

void VentanaImpreso::cambio(int indice) {
    CampoImpreso* c = campoActual();
    if (!c) return;
    try {
        if (reglas130(indice)) return;
        estadoCambios_ = -1;
        // A number the user put over a computed box, typed or pasted, cut, dropped or undone,
        // is the user's: the recalculation keeps it.
        if (cmp_[indice]->isModified() && c->esNumerico() && c->IndiceCalculo != -1)
            c->ValorAlfa = QStringLiteral("F");
        if (cmp_[indice]->isModified()) CasillaTecleada303(impreso_, hojaActual_, campoActual_);
        const QString texto = cmp_[indice]->text();
        pcFondo_->refrescarCampo(*c, texto);
        RecalcularModelo(impreso_, hojaActual_, campoActual_, &pcFondo_->dibujo());
        const QString expresion = FormulaCampo(impreso_, *c);
        if (!expresion.isEmpty() && !expresion.contains(u'+'))
            RecalcularDependientes(impreso_, expresion, texto);
    } catch (const ErrorSistema& error) {
        TratarError(kVentanaImpreso, QStringLiteral("Cmp_Change()"), error);
    }
}

bool VentanaImpreso::eventFilter(QObject* objeto, QEvent* evento) {
    for (QLineEdit* e : cmp_)
        if (objeto == e && evento->type() == QEvent::KeyPress)
            return tecla(e, static_cast<QKeyEvent*>(evento));
    return QDialog::eventFilter(objeto, evento);
}

bool VentanaImpreso::tecla(QLineEdit* edicion, QKeyEvent* evento) {
    // The edit box is the window's only stop for the focus: Tab left to the window would keep it
    // there, and what is typed next would join the box's text.
    const int codigo = TeclaDelTabulador(evento->key(), evento->modifiers());
    const Qt::KeyboardModifiers estado =
        codigo == evento->key() ? evento->modifiers() : Qt::NoModifier;
    if (codigo >= Qt::Key_F5 && codigo <= Qt::Key_F8) {
        const CambioHoja cambio = GestionDeHojas(codigo, hojaActual_, totalHojas_);
        if (cambio.pitido) QApplication::beep();
        if (cambio.hoja) irAHoja(cambio.hoja);
        return true;
    }
    if (navegarCampos(codigo, estado)) return true;
    CampoImpreso* c = campoActual();
    if (codigo == Qt::Key_F1) {
        MostrarAyuda();
        return true;
    }
    if (codigo == Qt::Key_F4) {
        if (c && (c->TipoCampo == u'N' || c->TipoCampo == u'P'))
            CalculadoraCampo(edicion, c->TipoCampo == u'N');
        return true;
    }
    const QString texto = evento->text();
    // With Ctrl or Alt a letter is a shortcut (copy, cut, undo), never a character typed.
    if (!c || texto.size() != 1 || (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar caracter = texto[0];
    if (caracter != Caracter::Retroceso && !caracter.isPrint()) return false;
    // An amount the agency takes without sign: a minus is refused, and the user told why.
    if (caracter == u'-' && RechazarSigno(Tag(edicion))) return true;
    TextoCampo antes{edicion->text(), edicion->cursorPosition()};
    if (edicion->hasSelectedText()) {
        antes.texto.remove(edicion->selectionStart(), edicion->selectedText().size());
        antes.cursor = edicion->selectionStart();
    }
    const Tecleo r = FiltrarTecla(caracter, antes, c->TipoCampo);
    if (r.campo == antes && r.caracter == Caracter::Retroceso) return false;
    // A digit more than the box's number holds is refused, as a paste of that number is.
    if (r.caracter.isDigit() &&
        NoCabe(Tag(edicion), QString(r.campo.texto).insert(r.campo.cursor, r.caracter))) {
        QApplication::beep();
        return true;
    }
    // A number typed over a computed box is the user's: the recalculation keeps it.
    if (c->esNumerico() && c->IndiceCalculo != -1 && TeclaFijaCampo(caracter))
        c->ValorAlfa = QStringLiteral("F");
    // What the filter leaves is put in here, so that a rule that changes the text meanwhile
    // has the last word.
    if (r.campo != antes) {
        edicion->setText(r.campo.texto);
        edicion->setCursorPosition(r.campo.cursor);
    }
    if (!r.caracter.isNull() && r.caracter != Caracter::Escape)
        edicion->insert(QString(r.caracter));
    return true;
}

bool VentanaImpreso::navegarCampos(int tecla, Qt::KeyboardModifiers estado) {
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
        break;
    default:
        return false;
    }
    if (!abierto_) return true;
    const bool sale = tecla == Qt::Key_Return || tecla == Qt::Key_Enter ||
                      tecla == Qt::Key_Up || tecla == Qt::Key_Down ||
                      ((tecla == Qt::Key_End || tecla == Qt::Key_Home) &&
                       estado == Qt::ControlModifier);
    // A box is left only with a text its type reads; scrolling and the caret's moves stay in it.
    if (sale) {
        if (!dejarCampo()) return true;
    } else {
        guardarEdicion();
    }
    const int paso = pasoPixeles();
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        entrarCampo(CampoSiguiente(impreso_, hojaActual_, campoActual_ + 1));
        desplazarHoja();
        break;
    case Qt::Key_Up:
        entrarCampo(CampoAnterior(impreso_, hojaActual_, campoActual_ - 1));
        desplazarHoja();
        break;
    case Qt::Key_PageUp:
        Vs()->setValue(std::max(Vs()->value() - paso, 0));
        break;
    case Qt::Key_PageDown:
        Vs()->setValue(std::min(Vs()->value() + paso, Vs()->maximum()));
        break;
    case Qt::Key_End:
        if (estado != Qt::ControlModifier) return false; // the caret to the text's end
        entrarCampo(CampoAnterior(impreso_, hojaActual_, kCamposHoja - 1));
        Vs()->setValue(Vs()->maximum());
        break;
    case Qt::Key_Home:
        if (estado != Qt::ControlModifier) return false; // the caret to the text's start
        entrarCampo(CampoSiguiente(impreso_, hojaActual_, 0));
        Vs()->setValue(0);
        break;
    default:
        break;
    }
    return true;
}

void VentanaImpreso::seleccionarCampo(QPointF twips, Qt::MouseButton boton,
                                      Qt::KeyboardModifiers estado) {
    if (!abierto_ || boton != Qt::LeftButton || estado != Qt::NoModifier) return;
    const CampoPulsado pulsado = CampoEnPunto(impreso_, hojaActual_, twips.x(), twips.y());
    if (pulsado.pitido) QApplication::beep();
    if (pulsado.slot < 0) return;
    // Clicking the box shown stores it as before; another box is entered only when this one is
    // left with a text its type reads.
    if (pulsado.slot == campoActual_)
        guardarEdicion();
    else if (!dejarCampo())
        return;
    campoActual_ = pulsado.slot;
    presentarCampo(pulsado.slot);
}

void VentanaImpreso::presentarValoresDeAyuda(int indice, const QString& texto) {
    QString ayuda = texto;
    if (EstaEnBlanco(ayuda)) {
        if (EstaEnBlanco(textoAyuda_)) return;
        ayuda = textoAyuda_;
    }
    textoAyuda_ = ayuda;
    lbInfo_->setText(QString(ayuda).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const int alto = AlturaAyuda(ayuda);
    const QLineEdit* e = cmp_[indice];
    const QPoint enVentana = e->mapTo(this, QPoint(0, 0));
    int y = enVentana.y() * TwipsPorPixel;
    const int altoVentana = height() * TwipsPorPixel;
    if (y + e->height() * TwipsPorPixel + alto + 200 > altoVentana)
        y = std::max(y - alto - 300, 0);
    else
        y += 300;
    const int ancho = width() * TwipsPorPixel - 4000;
    pcAyuda_->setGeometry(TwipsAPixeles(QRect(2100, y, ancho, alto)));
    lbInfo_->setGeometry(TwipsAPixeles(QRect(100, 100, ancho - 210, alto - 200)));
    if (auto* salir = pcAyuda_->findChild<QToolButton*>(QStringLiteral("lbSalirAyuda")))
        salir->setGeometry(TwipsAPixeles(QRect(ancho - 110 - 300, 100, 300, 250)));
    pcAyuda_->raise();
    pcAyuda_->show();
}

bool VentanaImpreso::OpAceptar() {
    if (!abierto_) return false;
    // Saved as shown, however the box was left (a menu's Alt letter, Esc, the close box); a
    // text its type cannot read is named and nothing is saved.
    if (!dejarCampo()) return false;
    // The notice stays while the form is written, instead of a fixed pause.
    pcInfo_->setGeometry(TwipsAPixeles(QRect(1280, 90, 2200, 400)));
    pcInfo_->raise();
    pcInfo_->show();
    pcInfo_->repaint();
    bool grabado = false;
    {
        PunteroEspera espera;
        grabado = almacen_.OpAceptar(impreso_);
        if (grabado) estadoCambios_ = 0;
    }
    pcInfo_->hide();
    return grabado;
}

void VentanaImpreso::OpEliminar() {
    if (!abierto_) return;
    if (almacen_.OpEliminar(impreso_.contexto)) {
        estadoCambios_ = 99;
        close();
    }
}

void VentanaImpreso::OpIniCampos() {
    if (!abierto_) return;
    if (Dialogos::Mensaje(QStringLiteral("¿Inicializar los campos de esta hoja?"),
                          Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta +
                              Dialogos::Defecto::Segundo,
                          QStringLiteral("Inicializar")) != Dialogos::Respuesta::Si)
        return;
    estadoCambios_ = -1;
    try {
        for (int slot = 0; slot < kCamposHoja; ++slot) {
            CampoImpreso& c = impreso_.Hojas(hojaActual_, slot);
            if (c.vacio()) break;
            c.ValorNume = 0;
            c.ValorAlfa.clear();
            // Each box starts again as the form's opening gives it.
            ValorInicialCampo(impreso_, c);
        }
        RecalcularModelo(impreso_, hojaActual_ + 1, 0);
    } catch (const ErrorSistema& e) {
        TratarError(kVentanaImpreso, QStringLiteral("OpIniCampos()"), e);
    }
    pcFondo_->mostrarCampos(impreso_, hojaActual_);
    entrarCampo(CampoSiguiente(impreso_, hojaActual_, 0));
    desplazarHoja();
}

void VentanaImpreso::OpImportar() {
    if (!abierto_) return;
    // A form typed by hand: said before anything is cleared, so that one click loses nothing.
    if (ModeloSinImportacion(codigoModelo_)) {
        AvisarSinDatosImportacion();
        return;
    }
    const auto& importar = ImportacionDeModelo(codigoModelo_);
    if (!importar) {
        // Nothing is cleared: the form stays as it is.
        Dialogos::Informacion(QStringLiteral(
            "La importación de datos de este modelo no está disponible en esta versión. El "
            "impreso no se ha modificado."));
        return;
    }
    if (Dialogos::Mensaje(
            QStringLiteral("Con la importación se inicializarán todos los campos. ¿Continuar?"),
            Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
            QStringLiteral("Importar Datos")) != Dialogos::Respuesta::Si)
        return;
    const int hoja = hojaActual_;
    try {
        LimpiarParaImportar(impreso_);
        ImportacionImpreso datos;
        datos.codigoContribuyente = codigoContribuyente_;
        datos.periodo = periodo_;
        datos.codigoModelo = codigoModelo_;
        datos.impreso = &impreso_;
        datos.prefijo = prefijo_;
        if (prefijo_ == u"S") {
            const QString parte =
                u'0' + TextoDeValor(socio_.campo(QStringLiteral("PorcentajeParticipacion")));
            datos.participacion = LeerImporte(parte).value_or(Importe());
            datos.identificador = TextoDeValor(socio_.campo(QStringLiteral("Nif")));
            datos.pagoHipoteca = TextoDeValor(socio_.campo(QStringLiteral("PagoHipoteca")));
        } else {
            datos.participacion = Importe::desdeDiezmilesimas(100 * Importe::kEscala);
            datos.identificador = codigoContribuyente_;
            datos.pagoHipoteca =
                TextoDeValor(contribuyente_.campo(QStringLiteral("PagoHipoteca")));
        }
        importar(datos);
    } catch (const ErrorSistema& e) {
        TratarError(kVentanaImpreso, QStringLiteral("OpImportar()"), e);
        return;
    }
    // The imported values are not stored yet: leaving asks to save them.
    estadoCambios_ = -1;
    RecalcularModelo(impreso_, 1, 0);
    hojaActual_ = hoja;
    pcFondo_->mostrarCampos(impreso_, hoja);
    entrarCampo(CampoSiguiente(impreso_, hoja, 0));
    desplazarHoja();
}

void VentanaImpreso::OpImprimir() {
    if (!abierto_) return;
    if (!dejarCampo()) return;
    ServiciosImpreso& s = ServiciosDeImpreso();
    auto noDisponible = [] {
        Dialogos::Informacion(QStringLiteral(
            "La impresión de este modelo no está disponible en esta versión."));
    };
    try {
        SalidaImpreso salida;
        salida.tag = prefijo_ + codigoImpreso_;
        salida.parametros = periodo_ + u',' + codigoModelo_ + QStringLiteral(",E,") +
                            QString::number(hojaActual_);
        salida.impreso = &impreso_;
        salida.codigoContribuyente = codigoContribuyente_;
        salida.padre = this;
        if (codigoModelo_ == u"210" || codigoModelo_ == u"840") {
            auto& pdf = codigoModelo_ == u"210" ? s.pdfModelo210 : s.pdfModelo840;
            if (!pdf) return noDisponible();
            pdf(impreso_, salida);
            // The builder may have written an account back without its blanks.
            pcFondo_->mostrarCampos(impreso_, hojaActual_);
            return;
        }
        if (codigoModelo_ == u"004" || codigoModelo_ == u"01C" || codigoModelo_ == u"030") {
            if (!s.generarPdfModelo) return noDisponible();
            if (codigoModelo_ == u"004")
                s.generarPdfModelo(QStringLiteral("01"), ValoresPdf004(impreso_), salida);
            else if (codigoModelo_ == u"01C")
                s.generarPdfModelo(QStringLiteral("01C"), ValoresPdf01C(impreso_), salida);
            else
                s.generarPdfModelo(QStringLiteral("030"), ValoresPdf030(impreso_), salida);
            return;
        }
        if (!s.imprimir) return noDisponible();
        salida.fueraDePantalla =
            QStringList{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"),
                        QStringLiteral("007"), QStringLiteral("008")}
                .contains(codigoModelo_);
        const bool domicilia =
            TextoDeValor(contribuyente_.campo(QStringLiteral("DomiciliaPago"))) == u"Sí";
        salida.marcaPago = MarcaPago(impreso_, codigoModelo_, domicilia);
        s.imprimir(salida);
    } catch (const ErrorSistema& e) {
        TratarError(kVentanaImpreso, QStringLiteral("OpImprimir()"), e);
    }
}

void VentanaImpreso::OpCambioCodigo() {
    if (!abierto_) return;
    if (estadoCambios_ == -1 &&
        Dialogos::Mensaje(QStringLiteral("¿Grabar los cambios realizados?"),
                          Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                          QStringLiteral("Cambio de Código")) == Dialogos::Respuesta::Si &&
        !OpAceptar() && !campoLegible())
        return; // the save stopped on a box: the form stays, to be mended
    QString periodoDado = QStringLiteral("1");
    if (tag_.startsWith(u'A'))
        periodoDado = QStringLiteral("A");
    else if (codigoModelo_ == u"311" || codigoModelo_ == u"371")
        periodoDado = QStringLiteral("4");
    const QString fija = respuestaFija_;
    respuestaFija_.clear();
    const bool elegido = elegir(periodoDado, false);
    respuestaFija_ = fija;
    if (!elegido) return;
    if (!cargarElegido()) {
        estadoCambios_ = 99;
        close();
    }
}

void VentanaImpreso::done(int resultado) {
    if (!descargada_) {
        descargada_ = true;
        // Asked only when something changed since the form was opened or last saved.
        if (estadoCambios_ == -1 && abierto_) {
            if (Dialogos::Mensaje(QStringLiteral("¿Grabar los cambios realizados?"),
                                  Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                                  QStringLiteral("Salir")) == Dialogos::Respuesta::Si &&
                !OpAceptar() && !campoLegible()) {
                // The save stopped on a box it cannot read: the window stays, on that box.
                descargada_ = false;
                return;
            }
        }
        almacen_.CerrarFicheros();
        impreso_.Vaciar();
        abierto_ = false;
    }
    QDialog::done(resultado);
}

void AbrirImpresoContribuyente(const QString& modelo, const QString& codigo,
                               const QString& periodo, QWidget* padre) {
    const QString mostrado = modelo == u"110" ? QStringLiteral("111") : modelo;
    VentanaImpreso ventana((periodo == u"A" ? u'A' : u'T') + modelo,
                           QStringLiteral("Modelo ") + mostrado, padre);
    ventana.Elegido(QStringLiteral("E,") + periodo + u',' + codigo);
    ventana.exec();
}

void RegistrarVentanaImpreso() {
    Opciones::Registrar(kVentanaImpreso, [](const Apertura& apertura) {
        VentanaImpreso ventana(apertura.tag, apertura.parametros);
        ventana.exec();
    });
}
