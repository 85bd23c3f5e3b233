#include "forms/output/imprimir.h"

#include "core/capa_campo.h"
#include "core/aplicacion_guardada.h"
#include "core/calcular_iban.h"
#include "core/globales.h"
#include "core/rutinas_gen.h"
#include "core/rutinas_ventanas.h"
#include "core/tratar_error.h"
#include "forms/engine/registro_datos.h"
#include "forms/output/autoliquidacion.h"
#include "forms/output/conectar_aeat.h"
#include "forms/output/fichero_telematico.h"
#include "forms/output/pdf_modelo.h"
#include "forms/output/telematico_340.h"
#include "forms/output/telematico_informativo.h"
#include "platform/error_sistema.h"
#include "platform/ini/ini.h"
#include "platform/sistema/directorios.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool EsUno(const QString& modelo, std::initializer_list<const char*> lista) {
    for (const char* m : lista)
        if (modelo == QLatin1String(m)) return true;
    return false;
}

bool EsCertificado(const QString& modelo) {
    return EsUno(modelo, {"001", "002", "003", "007", "008"});
}

// Whether the taxpayer's bank account has an IBAN whose check digits are right.
bool CuentaIbanCorrecta(const RegistroDatos& contribuyente) {
    QString cuenta;
    for (const char* campo : {"BancoEntidad", "BancoOficina", "BancoDC", "BancoCuenta"})
        cuenta += contribuyente.campo(QLatin1String(campo)).toString().trimmed();
    return IbanCorrecto(contribuyente.campo(QStringLiteral("BancoIBAN")).toString(), cuenta);
}

// The PDF the agency prints from the file its writer hands over; the others are filled here.
bool PdfDeLaAgencia(const QString& modelo) {
    // The agency prints from the file: none without its record design.
    if (modelo == u"308" || modelo == u"309") return false;
    return EsUno(modelo, {"303", "390", "180", "184", "190", "347", "349"}) || BuscarModeloAutoliquidacion(modelo);
}

} // namespace

ConfiguracionImprimir ConfigurarImprimir(const QString& modelo, const QString& codigo) {
    ConfiguracionImprimir c;
    c.ocultarCopia = EsUno(modelo, {"425", "420", "421", "180", "190", "390", "110", "347", "184"});
    if (EsCertificado(modelo)) {
        c.certificado = true;
        c.verPdf = false;
        c.verTelematico = false;
        c.preseleccion = 3;
    } else if (EsUno(modelo, {"180", "190", "347", "184", "349"})) {
        c.pdfNoValido = true;
        c.ocultarCopia = true;
    } else if (modelo == u"309") {
        // No record design of the agency for 2016: a guessed file would be refused or misread.
        c.ocultarCopia = true;
        c.verTelematico = false;
    } else if (modelo == u"308") {
        // Without the agency's 2016 design no file: its PDF form, or the draft.
        c.verTelematico = false;
        c.ocultarCopia = true;
        c.preseleccion = 3;
    } else if (EsUno(modelo, {"303", "110", "111", "115", "130", "131"})) {
        c.preseleccion = 4;
    } else if (EsUno(modelo, {"036", "037"})) {
        // The agency publishes no file design of the census returns: they are printed only,
        // never written in a guessed layout.
        c.verTelematico = false;
        c.preseleccion = 0;
    } else if (EsUno(modelo, {"420", "421", "425"})) {
        // The Canary returns have no public form or file design: their working sheet is printed
        // as a draft, and the PDF and file answer that they are not available.
        c.preseleccion = 3;
    } else if (modelo == u"340") {
        c.verPdf = false;
        c.ocultarCopia = true;
        c.preseleccion = 4;
    } else {
        c.preseleccion = 0;
    }
    c.fichero = codigo + u'.' + (modelo == u"110" ? QStringLiteral("111") : modelo);
    return c;
}

bool DomiciliacionPermitida(const QString& tagTipoDec) {
    return tagTipoDec == u"True" || tagTipoDec == u"1";
}

Imprimir::Imprimir(ContextoImprimir contexto, const QString& tag, const QString& parametros,
                   const QString& tagTipoDec, QWidget* parent)
    : QDialog(parent), contexto_(std::move(contexto)), tag_(tag), tagTipoDec_(tagTipoDec) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("Imprimir"));
    setWindowTitle(QStringLiteral("Tipo de impresión"));
    const QStringList partes = parametros.split(u',');
    periodo_ = partes.value(0);
    modelo_ = partes.value(1);
    pagina_ = QString(u'0' + partes.value(3).trimmed()).toInt();

    auto* opciones = new QGroupBox(this);
    auto* disposicionOpciones = new QVBoxLayout(opciones);
    op_[0] = new QRadioButton(QStringLiteral("P D &F"), opciones);
    op_[4] = new QRadioButton(QStringLiteral("Presentación &Telemática"), opciones);
    op_[3] = new QRadioButton(QStringLiteral("&Borrador"), opciones);
    for (int i : {0, 4, 3}) {
        op_[i]->setObjectName(QStringLiteral("Op%1").arg(i));
        disposicionOpciones->addWidget(op_[i]);
        ConectarGuardado(op_[i], &QRadioButton::clicked, this, [this, i] { elegirOpcion(i); });
    }

    lbCod_ = new QLabel(this);
    lbModelo_ = new QLabel(this);
    fichero_ = new QLineEdit(this);
    fichero_->setObjectName(QStringLiteral("Cmp0"));
    directorio_ = new QLineEdit(this);
    directorio_->setObjectName(QStringLiteral("Cmp1"));
    for (QLineEdit* campo : {fichero_, directorio_})
        InstalarCapaCampo(campo);
    auto* elegir = new QToolButton(this);
    elegir->setObjectName(QStringLiteral("ImBrw0"));
    elegir->setText(QStringLiteral("..."));
    elegir->setToolTip(QStringLiteral(" Ctrl+L  Lista de Códigos "));
    ConectarGuardado(elegir, &QToolButton::clicked, this, &Imprimir::elegirDirectorio);
    auto* impresoras = new QToolButton(this);
    impresoras->setObjectName(QStringLiteral("ImPrn"));
    impresoras->setText(QStringLiteral("Impresora"));
    impresoras->setToolTip(QStringLiteral(" Ctrl+P  Impresoras "));
    ConectarGuardado(impresoras, &QToolButton::clicked, this,
                     [] { Dialogos::Actual().elegirImpresora(QStringLiteral("Impresoras")); });

    domicilia_ = new QCheckBox(QStringLiteral("Domicilia el pago"), this);
    domicilia_->setObjectName(QStringLiteral("OpTipoDec"));
    pantalla_ = new QCheckBox(QStringLiteral("Ver por pantalla"), this);
    pantalla_->setObjectName(QStringLiteral("ChPantalla"));
    copia_ = new QCheckBox(QStringLiteral("Copia a&dicional"), this);
    copia_->setObjectName(QStringLiteral("ChCopia"));

    const char* textos[3] = {"&Cancelar", "&Aceptar", "&Enviar AEAT"};
    for (int i = 0; i < 3; ++i) {
        botones_[i] = new QPushButton(QString::fromUtf8(textos[i]), this);
        botones_[i]->setObjectName(QStringLiteral("CmOp%1").arg(i));
        botones_[i]->setAutoDefault(false);
    }
    connect(botones_[0], &QPushButton::clicked, this, &QDialog::reject);
    ConectarGuardado(botones_[1], &QPushButton::clicked, this, [this] { aceptar(1); });
    ConectarGuardado(botones_[2], &QPushButton::clicked, this, [this] { aceptar(2); });

    auto* rejilla = new QGridLayout;
    rejilla->addWidget(new QLabel(QStringLiteral("Fichero"), this), 0, 0);
    rejilla->addWidget(fichero_, 0, 1, 1, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("Directorio"), this), 1, 0);
    rejilla->addWidget(directorio_, 1, 1);
    rejilla->addWidget(elegir, 1, 2);
    auto* marcas = new QVBoxLayout;
    marcas->addWidget(domicilia_);
    marcas->addWidget(pantalla_);
    marcas->addWidget(copia_);
    marcas->addWidget(impresoras);
    auto* centro = new QHBoxLayout;
    centro->addWidget(opciones);
    centro->addLayout(marcas);
    auto* pie = new QHBoxLayout;
    pie->addStretch();
    for (QPushButton* b : botones_) pie->addWidget(b);
    auto* principal = new QVBoxLayout(this);
    auto* cabecera = new QHBoxLayout;
    cabecera->addWidget(lbCod_);
    cabecera->addStretch();
    cabecera->addWidget(lbModelo_);
    principal->addLayout(cabecera);
    principal->addLayout(centro);
    principal->addLayout(rejilla);
    principal->addLayout(pie);

    activar();
}

QRadioButton* Imprimir::Op(int indice) const {
    return indice >= 0 && indice < 5 ? op_[indice] : nullptr;
}

void Imprimir::activar() {
    if (activado_) return;
    activado_ = true;
    const QString codigo = tag_.mid(1);
    config_ = ConfigurarImprimir(modelo_, codigo);
    lbCod_->setText(QStringLiteral("Código ") + codigo + u' ');
    lbModelo_->setText(config_.certificado ? QString() : QStringLiteral("Modelo ") + modelo_);
    pantalla_->setVisible(!config_.ocultarCopia);
    copia_->setVisible(!config_.ocultarCopia);
    // The directory as the user typed it: paths are never changed in case.
    directorio_->setText(LeerIniLargo(FicheroIni, QStringLiteral("General"), QStringLiteral("PathInternet")));
    op_[0]->setVisible(config_.verPdf);
    op_[4]->setVisible(config_.verTelematico);
    if (config_.pdfNoValido) op_[0]->setText(QStringLiteral("PDF (No valido para su presentación)"));
    fichero_->setText(config_.fichero);
    domicilia_->setEnabled(false);
    botones_[2]->setEnabled(modelo_ == u"110");
    if (config_.certificado) {
        move(-50000, y()); // out of sight: it only prints
        fichero_->setEnabled(false);
        directorio_->setEnabled(false);
        op_[0]->setEnabled(false);
        op_[4]->setEnabled(false);
    }
    opcion_ = 0;
    if (config_.preseleccion >= 0) {
        op_[config_.preseleccion]->setChecked(true);
        elegirOpcion(config_.preseleccion);
    } else {
        op_[0]->setChecked(true);
    }
}

bool Imprimir::cuentaParaDomiciliar() const {
    try {
        return contexto_.entorno.contribuyente &&
               CuentaIbanCorrecta(*contexto_.entorno.contribuyente);
    } catch (const ErrorSistema&) {
        // Unread here, the account is checked again when the file is asked for.
        return false;
    }
}

void Imprimir::elegirOpcion(int indice) {
    copia_->setEnabled(indice == 0 && modelo_ != u"303");
    opcion_ = indice;
    if (indice == 4) {
        pantalla_->setChecked(false);
        pantalla_->setEnabled(false);
        // A direct debit only where there is a result to pay.
        domicilia_->setEnabled(DomiciliacionPermitida(tagTipoDec_));
        // Ticked only with an account to charge: otherwise "Aceptar" would refuse it at once.
        domicilia_->setChecked(tagTipoDec_ == u"1" && cuentaParaDomiciliar());
        botones_[2]->setEnabled(modelo_ != u"420" && modelo_ != u"421");
    } else {
        domicilia_->setEnabled(false);
        domicilia_->setChecked(false);
        pantalla_->setEnabled(true);
        botones_[2]->setEnabled(modelo_ == u"110");
    }
    if (botones_[1]->isEnabled()) botones_[1]->setFocus();
}

void Imprimir::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (config_.certificado)
        QTimer::singleShot(0, this, [this] {
            aceptar(1);
            reject();
        });
}

void Imprimir::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_P && evento->modifiers() & Qt::ControlModifier) {
        Dialogos::Actual().elegirImpresora(QStringLiteral("Impresoras"));
        return;
    }
    QDialog::keyPressEvent(evento);
}

void Imprimir::elegirDirectorio() {
    const auto elegido = Dialogos::Actual().elegirDirectorio(
        QStringLiteral("Seleccionar la Partición donde se desea copiar el archivo"),
        Directorios::Documentos());
    if (elegido && !elegido->isEmpty())
        directorio_->setText(elegido->endsWith(u'/') ? *elegido : *elegido + u'/');
}

bool Imprimir::comprobarDestino() {
    if (fichero_->isEnabled() && fichero_->text().trimmed().isEmpty()) {
        Dialogos::Informacion(QStringLiteral("El nombre del fichero debe estar informado."));
        fichero_->setFocus();
        return false;
    }
    if (!directorio_->isEnabled()) return true;
    QString ruta = directorio_->text().trimmed();
    if (ruta.isEmpty()) {
        Dialogos::Informacion(QStringLiteral("El directorio debe estar informado."));
        directorio_->setFocus();
        return false;
    }
    if (!ruta.endsWith(u'/')) ruta += u'/';
    directorio_->setText(ruta);
    switch (PrepararDirectorioDestino(ruta)) {
    case DirectorioDestino::Existe:
        break;
    case DirectorioDestino::Rechazado:
        directorio_->setFocus();
        return false;
    case DirectorioDestino::NoCreado:
        return false;
    }
    GrabarIni(FicheroIni, QStringLiteral("General"), QStringLiteral("PathInternet"), ruta);
    return true;
}

void Imprimir::aceptar(int boton) {
    // The agency's form filled in the scratch folder: no file name or directory here; the draft
    // stays an option of this window.
    if (opcion_ == 0 && TienePdfPropio(modelo_) && contexto_.entorno.impreso) {
        // As the form window does: without the agency's form, the draft.
        std::function<void()> borrador;
        if (contexto_.borrador) borrador = [this] { contexto_.borrador(pagina_); };
        PdfModelo(modelo_, *contexto_.entorno.impreso,
                  EntornoPdf{contexto_.entorno.carpetaDisenos, contexto_.entorno.carpetaTrabajo, borrador});
        accept();
        return;
    }
    // The PDF of the other forms is not built yet: nothing is written under its name.
    if (opcion_ == 0 && !PdfDeLaAgencia(modelo_)) {
        OpcionNoIncluida();
        return;
    }
    // A draft goes to the printer or to the file named in the print dialog: no file name or
    // directory here.
    if (opcion_ == 3) {
        if (contexto_.borrador)
            contexto_.borrador(pagina_);
        else
            Dialogos::Informacion(QStringLiteral("El borrador no está disponible en esta versión."));
        return;
    }
    if (!comprobarDestino()) return;
    // A direct debit is charged to the taxpayer's account: without one the file would carry a
    // blank IBAN.
    if (opcion_ == 4 && domicilia_->isChecked()) {
        bool correcta = false;
        if (!ConReintento(QStringLiteral("Imprimir"), QStringLiteral("CmOp_Click()"),
                          QStringLiteral("Contribuyentes"), [&] {
                              correcta = contexto_.entorno.contribuyente &&
                                         CuentaIbanCorrecta(*contexto_.entorno.contribuyente);
                          }))
            return;
        if (!correcta) {
            Dialogos::Informacion(QStringLiteral(
                "Para domiciliar el pago hace falta la cuenta IBAN del contribuyente."));
            domicilia_->setFocus();
            return;
        }
    }
    std::array<bool, 3> habilitados{};
    for (std::size_t i = 0; i < botones_.size(); ++i) {
        habilitados[i] = botones_[i]->isEnabled();
        botones_[i]->setEnabled(false);
    }
    PeticionTelematica p;
    p.modelo = modelo_;
    p.periodo = periodo_;
    // "Enviar AEAT" files the return (the 110 offers it beside its PDF): the filing's file.
    p.opcion = boton == 2 ? 4 : opcion_;
    p.boton = boton;
    p.domiciliaPago = domicilia_->isChecked();
    p.fichero = fichero_->text().trimmed();
    p.directorio = directorio_->text();
    // The history and the taxpayer's data belong to the taxpayer, also on a partner's form.
    const QString codigo =
        contexto_.codigoContribuyente.isEmpty() ? tag_.mid(1) : contexto_.codigoContribuyente.trimmed();
    if (contexto_.situarContribuyente && !contexto_.situarContribuyente(codigo)) {
        reject();
        return;
    }
    contexto_.entorno.codigo = codigo;
    if (contexto_.telematico)
        resultado_ = contexto_.telematico(p, contexto_.entorno);
    else if (modelo_ == u"303")
        resultado_ = PDFImprime303(p, contexto_.entorno);
    else if (modelo_ == u"390")
        resultado_ = PDFImprime390(p, contexto_.entorno);
    else if (modelo_ == u"340")
        resultado_ = Omple340(p, contexto_.entorno);
    else if (modelo_ == u"180" || modelo_ == u"190" || modelo_ == u"347" || modelo_ == u"349")
        resultado_ = PDFImprime32(p, contexto_.entorno);
    else if (BuscarModeloAutoliquidacion(modelo_))
        resultado_ = PDFImprimeAutoliquidacion(p, contexto_.entorno);
    else
        Dialogos::Informacion(QStringLiteral("La salida del modelo %1 no está disponible en esta versión.")
                                  .arg(modelo_));
    if (resultado_.sinReemplazar) {
        // The file of that name kept: the window stays for another name or directory.
        for (std::size_t i = 0; i < botones_.size(); ++i) botones_[i]->setEnabled(habilitados[i]);
        fichero_->setFocus();
        return;
    }
    EntregarEnAgencia(resultado_, p, contexto_.entorno);
    accept();
}
