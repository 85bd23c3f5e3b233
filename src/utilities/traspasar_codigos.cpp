/*
 * Moves taxpayers between the open databases and per-code exchange files in a folder. The "I"
 * parameter imports files into the databases, and any other parameter exports codes to files. Both
 * directions go through Validaciones and UnidadPreparada first. Import then gets its codes from
 * SelecCodigosASCII through ValorBrw, while export asks for code limits and queries
 * Contribuyentes. ejecutar then locks the button and runs TraspasoAscMdb or TraspasoMdbAsc, which
 * handle one code at a time: they check free space first, may ask before overwriting, and retry
 * failed reads, writes and imports through ConReintento.
 */
#include "utilities/traspasar_codigos.h"

#include "core/capa_campo.h"
#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/campos_entrada.h"
#include "core/contribuyente_actual.h"
#include "core/globales.h"
#include "core/opciones.h"
#include "core/propiedades_control.h"
#include "core/rutinas_gen.h"
#include "core/rutinas_tablas.h"
#include "core/tratar_error.h"
#include "listings/limites_cod.h"
#include "listings/limites_maestros.h"
#include "maintenance/selec_codigos_ascii.h"
#include "platform/ini/ini.h"
#include "platform/text/formato.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/puntero.h"
#include "platform/ui/selec_dir.h"
#include "taxpayers/entrada_datos.h"
#include "utilities/cambiar_duplicar_codigo.h"
#include "utilities/fichero_codigo_asc.h"

#include <QApplication>
#include <cerrno>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString kVentana = QStringLiteral("TraspasarCodigos");
const QString kTitulo = QStringLiteral("Traspasar Códigos");
const QString kFinalizado = QStringLiteral("El proceso ha finalizado correctamente.");
// The free bytes a unit must have before each code, higher for import than for export. Callers
// treat exactly this amount as too little.
constexpr double kLibreImportar = 600000;
constexpr double kLibreExportar = 150000;

QString ConBarra(QString ruta) {
    // A blank entry is left as typed, so Validaciones can still report it as missing; "C:/RUK"
    // becomes "C:/RUK/".
    if (!ruta.trimmed().isEmpty() && !ruta.endsWith(u'/')) ruta += u'/';
    return ruta;
}

// The nearest folder of the path that exists: what holds it when it is made.
QString CarpetaExistente(const QString& ruta) {
    // Climbs from the absolute path through its parents until one exists or the root is reached.
    // "/a/b/c" with only "/a" present gives "/a", and a root that does not exist gives an empty
    // string.
    QFileInfo f(QDir::cleanPath(QDir(ruta).absolutePath()));
    while (!f.exists() && f.absoluteFilePath() != f.absolutePath()) f = QFileInfo(f.absolutePath());
    return f.exists() ? f.absoluteFilePath() : QString();
}

FicheroCodigoASC::Bases BasesAbiertas() {
    // The three open databases that ExportarCodigo and ImportarCodigo work on.
    return {&Espacio(), DbGeneral, DbDatos};
}

enum class Aviso { Seguir, Saltar, Cancelar };

Aviso PreguntarExistente(const QString& codigo, const QString& titulo) {
    PunteroPorDefecto();
    // Defecto::Segundo makes No, keeping the existing value, the default answer. Any answer other
    // than Sí or No cancels the whole transfer.
    switch (Dialogos::Mensaje(PreguntaCodigoExistente(codigo),
                              Dialogos::Botones::SiNoCancelar + Dialogos::Icono::Pregunta +
                                  Dialogos::Defecto::Segundo,
                              titulo)) {
    case Dialogos::Respuesta::Si: return Aviso::Seguir;
    case Dialogos::Respuesta::No: return Aviso::Saltar;
    default: return Aviso::Cancelar;
    }
}

} // namespace

QString CarpetaIntercambio() {
    // The exchange folder under the user's home, proposed as the import origin and the export
    // destination.
    return QDir::homePath() + QStringLiteral("/RUK/");
}

QString PreguntaCodigoExistente(const QString& codigo) {
    // Lines are separated by carriage returns only, and the three choices are indented by ten
    // spaces.
    const QString sangria(10, u' ');
    return QStringLiteral("Ya existe el código ") + codigo + QStringLiteral(" en la unidad destino.\r\r") +
           QStringLiteral("Pulsar:\r\r") + sangria + QStringLiteral("Sí, para actualizar\r") + sangria +
           QStringLiteral("No, para conservar el valor\r\r") + sangria +
           QStringLiteral("Cancelar, para salir del traspaso\r\r");
}

TraspasarCodigos::TraspasarCodigos(const QString& parametros, QWidget* padre)
    : QDialog(padre), importar_(parametros == QStringLiteral("I")) {
    setObjectName(kVentana);
    setModal(true);
    setWindowTitle(importar_ ? QStringLiteral("Importar Códigos ") : QStringLiteral("Exportar Códigos "));

    auto* rejilla = new QGridLayout(this);
    auto* directorios = new QLabel(QStringLiteral("Directorios"), this);
    rejilla->addWidget(directorios, 0, 0, 1, 3);
    // Row 1 is Cmp0, the origin, and row 2 is Cmp1, the destination, in either direction.
    const char* rotulos[2] = {"Origen", "Destino"};
    for (int i = 0; i < 2; ++i) {
        rejilla->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), this), i + 1, 0);
        cmp_[i] = new QLineEdit(this);
        cmp_[i]->setObjectName(QStringLiteral("Cmp%1").arg(i));
        InstalarCapaCampo(cmp_[i]);
        cmp_[i]->installEventFilter(this);
        rejilla->addWidget(cmp_[i], i + 1, 1);
    }
    image1_ = new QToolButton(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setText(QStringLiteral("..."));
    image1_->setToolTip(QStringLiteral(" Ctrl+B  Buscar Directorio "));
    image1_->setFocusPolicy(Qt::NoFocus);
    // One chooser button spans both path rows and fills whichever field last had the focus.
    rejilla->addWidget(image1_, 1, 2, 2, 1);
    chAviso_ = new QCheckBox(QStringLiteral("&Avisar si el código ya existe"), this);
    chAviso_->setObjectName(QStringLiteral("ChAviso"));
    // Asking before overwriting starts switched on.
    chAviso_->setChecked(true);
    rejilla->addWidget(chAviso_, 3, 0, 1, 3);
    lbTras_ = new QLabel(this);
    lbTras_->setObjectName(QStringLiteral("LbTras"));
    rejilla->addWidget(lbTras_, 4, 0, 1, 3);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    cmOp_[1] = new QPushButton(QStringLiteral("S&eleccionar..."), this);
    cmOp_[0] = new QPushButton(QStringLiteral("&Salir"), this);
    for (int i = 0; i < 2; ++i) cmOp_[i]->setObjectName(QStringLiteral("CmOp%1").arg(i));
    // Seleccionar is the default button, but the filter swallows Return and Enter in the path
    // fields, so Enter there does not press it.
    cmOp_[1]->setDefault(true);
    cmOp_[0]->setAutoDefault(false);
    botones->addWidget(cmOp_[1]);
    botones->addWidget(cmOp_[0]);
    rejilla->addLayout(botones, 5, 0, 1, 3);
    rejilla->setColumnStretch(1, 1);

    connect(cmOp_[0], &QPushButton::clicked, this, &QDialog::reject);
    ConectarGuardado(cmOp_[1], &QPushButton::clicked, this,
                     [this] { importar_ ? OpImportarCodigos() : OpExportarCodigos(); });
    ConectarGuardado(image1_, &QToolButton::clicked, this, &TraspasarCodigos::elegirDirectorio);
    resize(520, 200);
    AjustarAPantalla(this);
    CentrarFormulario(this);
}

void TraspasarCodigos::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_) return;
    activada_ = true;
    // The data folder comes from General/PathDatos in the ini file, or from the running PathDatos
    // when that entry is empty. It is the destination when importing and the origin when
    // exporting.
    QString datos = LeerIni(FicheroIni, QStringLiteral("General"), QStringLiteral("PathDatos"));
    if (datos.isEmpty()) datos = PathDatos;
    cmp_[0]->setText(importar_ ? CarpetaIntercambio() : datos);
    cmp_[1]->setText(importar_ ? datos : CarpetaIntercambio());
    // The focus starts on the field that holds the exchange folder, and Ctrl+B fills that field
    // until another one gets the focus.
    ultimoCampo_ = cmp_[importar_ ? 0 : 1];
    ultimoCampo_->setFocus();
    PunteroPorDefecto();
}

bool TraspasarCodigos::eventFilter(QObject* objeto, QEvent* evento) {
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    // Each path field reports its focus here, so the chooser knows which field to fill.
    if (campo && evento->type() == QEvent::FocusIn) ultimoCampo_ = campo;
    if (campo && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if ((tecla->modifiers() & Qt::ControlModifier) && tecla->key() == Qt::Key_B) {
            elegirDirectorio();
            return true;
        }
        int codigo = tecla->key();
        // When codigo is 0 after TeclasNavegacion, the key is swallowed.
        TeclasNavegacion(codigo, tecla->modifiers());
        // Enter never reaches the field nor presses the default button.
        if (codigo == 0 || tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TraspasarCodigos::elegirDirectorio() {
    QLineEdit* campo = ultimoCampo_ ? ultimoCampo_ : cmp_[0];
    // A blank field starts the chooser at the file system root.
    const QString inicio = campo->text().trimmed().isEmpty() ? QDir::rootPath() : campo->text();
    const QString elegido = SelecDir::Elegir(QStringLiteral("Buscar Directorio"), inicio);
    // ValorBrw is emptied after the chooser, so it holds nothing from it when a code selection is
    // read later.
    ValorBrw.clear();
    if (!elegido.isEmpty()) campo->setText(elegido);
    campo->setFocus();
}

void TraspasarCodigos::progreso(const QString& texto) {
    lbTras_->setText(texto);
    // User input is held back while events are processed, so clicks and keys made during a
    // transfer are not acted on until it ends.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TraspasarCodigos::Validaciones() {
    const QString origen = cmp_[0]->text();
    const QString destino = cmp_[1]->text();
    // Each failure shows its message, puts the focus on the given field and ends the check with
    // false.
    const auto fallo = [](QLineEdit* campo, const QString& texto) {
        PunteroPorDefecto();
        Dialogos::Informacion(texto);
        campo->setFocus();
        return false;
    };
    // A folder holds the databases only when both the general file and IdAplicacion plus ".MDB"
    // are in it.
    const auto bases = [&](const QString& carpeta, const QString& particion, QLineEdit* campo) {
        if (!QFile::exists(RutaFichero(carpeta, FicheroGeneral)))
            return fallo(campo, QStringLiteral("No existe la base de datos ") + FicheroGeneral +
                                    QStringLiteral(" en la partición ") + particion +
                                    QStringLiteral(":\r\r") + carpeta);
        if (!QFile::exists(RutaFichero(carpeta, IdAplicacion + QStringLiteral(".MDB"))))
            return fallo(campo, QStringLiteral("No existe la base de datos ") + IdAplicacion +
                                    QStringLiteral(".MDB en la partición ") + particion +
                                    QStringLiteral(":\r\r") + carpeta);
        return true;
    };
    if (importar_) {
        if (origen.trimmed().isEmpty())
            return fallo(cmp_[0], QStringLiteral("Se ha de informar la partición Origen."));
        if (!QFileInfo(origen).isDir())
            return fallo(cmp_[0], QStringLiteral("La partición Origen no existe o puede ser errónea."));
        // Importing needs an existing origin folder and a destination that holds both databases.
        return bases(destino, QStringLiteral("Destino"), cmp_[0]);
    }
    // Exporting needs the databases in the origin; a missing destination folder may be made.
    if (!bases(origen, QStringLiteral("Origen"), cmp_[1])) return false;
    if (destino.trimmed().isEmpty())
        return fallo(cmp_[1], QStringLiteral("Se ha de informar la partición Destino."));
    if (QFileInfo(destino).isDir()) return true;
    const QString existente = CarpetaExistente(destino);
    if (existente.isEmpty())
        return fallo(cmp_[1], QStringLiteral("La unidad Destino ") + destino + QStringLiteral(" no existe."));
    // TipoUnidad of the nearest existing folder decides: 2 makes the folder without asking, 3 and
    // 4 ask first, and any other value refuses the unit.
    switch (TipoUnidad(existente)) {
    case 2: return CrearDirectorio(destino);
    case 3:
    case 4:
        PunteroPorDefecto();
        if (Dialogos::Mensaje(QStringLiteral("La partición Destino no existe. ¿Desea crearla ahora?"),
                              Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta) !=
            Dialogos::Respuesta::Si)
            return false;
        return CrearDirectorio(destino);
    default:
        return fallo(cmp_[1],
                     QStringLiteral("La unidad Destino ") + existente + QStringLiteral(" es incorrecta."));
    }
}

bool TraspasarCodigos::UnidadPreparada(const QString& ruta) {
    const double libre = EspacioLibreEnDisco(ruta);
    // A negative free space stops the transfer without a message from this function.
    if (libre < 0) return false;
    // The space must be strictly more than 600,000 bytes when importing or 150,000 when exporting.
    if (libre > (importar_ ? kLibreImportar : kLibreExportar)) return true;
    PunteroPorDefecto();
    Dialogos::Informacion(QStringLiteral("No hay suficiente espacio libre en la unidad '") + ruta +
                          QStringLiteral("' para continuar el traspaso de códigos.\r\r"
                                         "El espacio libre en el disco es sólo de ") +
                          FormatearNumero(libre, u"#,##0") + QStringLiteral(" bytes."));
    return false;
}

bool TraspasarCodigos::PedirDisco(const QString& ruta) {
    // Only a unit for which TipoUnidad gives 2 is asked for a new disk; any other unit has its
    // space checked once.
    if (TipoUnidad(ruta) != 2) return UnidadPreparada(ruta);
    // Asks again until the inserted disk has room or the user answers anything but Aceptar.
    for (;;) {
        PunteroPorDefecto();
        if (Dialogos::Mensaje(QStringLiteral("Inserte un nuevo disco en la unidad '") + ruta +
                                  QStringLiteral("' para continuar el traspaso de códigos."),
                              Dialogos::Botones::AceptarCancelar + Dialogos::Icono::Exclamacion,
                              kTitulo) != Dialogos::Respuesta::Aceptar)
            return false;
        if (UnidadPreparada(ruta)) return true;
    }
}

void TraspasarCodigos::ejecutar(const QStringList& codigos) {
    // The start button is disabled and the overwrite option hidden while a transfer runs. Both are
    // restored, and the progress text cleared, whatever the transfer returned.
    cmOp_[1]->setEnabled(false);
    chAviso_->setVisible(false);
    importar_ ? TraspasoAscMdb(codigos) : TraspasoMdbAsc(codigos);
    cmOp_[1]->setEnabled(true);
    chAviso_->setVisible(true);
    lbTras_->clear();
    PunteroPorDefecto();
}

void TraspasarCodigos::OpImportarCodigos() {
    // Paths get a trailing slash but, unlike in export, are not trimmed.
    for (QLineEdit* campo : cmp_) campo->setText(ConBarra(campo->text()));
    if (!Validaciones() || !UnidadPreparada(cmp_[1]->text())) return;
    // ValorBrw carries the chosen codes back from SelecCodigosASCII. It is emptied before and
    // after so that no earlier selection is taken.
    ValorBrw.clear();
    {
        SelecCodigosASCII eleccion(this);
        // The selection window gets the origin folder as its Parametros property and the
        // destination as its tag.
        eleccion.setProperty("Parametros", cmp_[0]->text());
        PonerTag(&eleccion, cmp_[1]->text());
        eleccion.exec();
    }
    const QStringList elegidos = ValorBrw.toStringList();
    ValorBrw.clear();
    // Closing the selection without choosing leaves the list empty, and nothing is transferred.
    if (!elegidos.isEmpty()) ejecutar(elegidos);
    cmp_[0]->setFocus();
}

void TraspasarCodigos::OpExportarCodigos() {
    if (!HayContribuyentes()) return;
    PunteroPorDefecto();
    for (QLineEdit* campo : cmp_) campo->setText(ConBarra(campo->text().trimmed()));
    if (!Validaciones() || !UnidadPreparada(cmp_[1]->text())) return;
    const QString limites = PedirLimitesCod();
    // An empty answer from the limits dialog ends the export.
    if (limites.isEmpty()) return;
    const ConsultaSql consulta = ConsultaContribuyentesEnRango(
        QStringLiteral("Codigo"), {QStringLiteral("Codigo")}, RangoDeLimitesCod(limites));
    QStringList codigos;
    // ConReintento can run the query again, so the list is cleared on each attempt to avoid
    // duplicate codes. A false result ends the export.
    if (!ConReintento(kVentana, QStringLiteral("BuscarLimites$()"), QStringLiteral("Contribuyentes"), [&] {
            codigos.clear();
            DbGeneral.recorrerConsulta(consulta.sql, consulta.parametros, [&](const FilaConsulta& f) {
                codigos << f.texto(0);
                return true;
            });
        }))
        return;
    if (codigos.isEmpty()) {
        Dialogos::Informacion(QStringLiteral("No existen códigos entre los límites seleccionados."));
        return;
    }
    ejecutar(codigos);
    cmp_[1]->setFocus();
}

// Free space is checked before each code. When the destination is down to the limit, the user is
// asked for a disk and the folder is made on it if missing. Declining lists this code and every
// remaining one as not written.
bool TraspasarCodigos::TraspasoMdbAsc(const QStringList& codigos) {
    const QString destino = cmp_[1]->text();
    PunteroEspera espera;
    bool cancelado = false;
    // Every code not written for a reason the user did not choose, with that reason.
    QStringList noGrabados;
    for (int i = 0; i < codigos.size(); ++i) {
        const QString codigo = codigos[i].trimmed();
        if (EspacioLibreEnDisco(destino) <= kLibreExportar) {
            const bool seguir = PedirDisco(destino) &&
                                (QFileInfo(destino).isDir() || CrearDirectorio(destino));
            if (!seguir) {
                for (int j = i; j < codigos.size(); ++j)
                    noGrabados << codigos[j].trimmed() +
                                      QStringLiteral(": no cabe en la unidad de destino");
                break;
            }
        }
        progreso(QStringLiteral("Traspasando ... ") + codigo);
        // The file is named after the code: a code that is no key cannot name one.
        if (!CodigoContribuyenteValido(codigo)) {
            noGrabados << codigo + QStringLiteral(": no es un código válido y no puede dar nombre "
                                                  "a un fichero");
            continue;
        }
        // Each code gets its own file in the destination, named by
        // FicheroCodigoASC::NombreFichero.
        const QString ruta = destino + FicheroCodigoASC::NombreFichero(codigo);
        // With the option off, an existing file is overwritten without asking.
        if (chAviso_->isChecked() && QFileInfo::exists(ruta)) {
            const Aviso aviso = PreguntarExistente(codigo, QStringLiteral("Información"));
            if (aviso == Aviso::Cancelar) {
                cancelado = true;
                break;
            }
            if (aviso == Aviso::Saltar) continue;
        }
        bool grabado = false;
        // A failed export is thrown as ErrorDeSistema so that ConReintento can offer a retry. If
        // it still ends unwritten, the transfer returns false at once, without the summary or the
        // finished message.
        ConReintento(kVentana, QStringLiteral("TraspasoMdbAsc%()"), ruta, [&] {
            const ResultadoFichero r = FicheroCodigoASC::ExportarCodigo(BasesAbiertas(), codigo, ruta);
            if (!r.grabado()) throw ErrorDeSistema(r.codigo, ruta);
            grabado = true;
        });
        if (!grabado) return false;
    }
    lbTras_->clear();
    PunteroPorDefecto();
    // A cancel ends without listing the codes not written so far.
    if (cancelado) return false;
    // Codes that were not written are reported together in one message at the end, not one message
    // per code.
    if (!noGrabados.isEmpty()) {
        Dialogos::Mensaje(QStringLiteral("No se han exportado estos códigos:\r\n") +
                              noGrabados.join(QStringLiteral("\r\n")),
                          Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion, kTitulo);
        return false;
    }
    Dialogos::Informacion(kFinalizado);
    return true;
}

bool TraspasarCodigos::TraspasoAscMdb(const QStringList& codigos) {
    const QString origen = cmp_[0]->text();
    const QString destino = cmp_[1]->text();
    PunteroEspera espera;
    bool cancelado = false;
    bool terminado = true;
    for (const QString& bruto : codigos) {
        // Import works on the upper-cased code, and the file is looked up under that form.
        const QString codigo = bruto.trimmed().toUpper();
        // Declining a new disk ends the loop, keeping the codes already imported.
        if (EspacioLibreEnDisco(destino) <= kLibreImportar && !PedirDisco(destino)) break;
        progreso(QStringLiteral("Traspasando ... ") + codigo);
        // The question is asked only when the option is on and SituarContribuyente finds the code
        // already present.
        if (chAviso_->isChecked() && SituarContribuyente(codigo)) {
            const Aviso aviso = PreguntarExistente(codigo, kTitulo);
            if (aviso == Aviso::Cancelar) {
                cancelado = true;
                break;
            }
            if (aviso == Aviso::Saltar) continue;
        }
        // The file is looked for under NombreFichero's name first and then as the code plus
        // ".DAT". A missing file is reported, and the loop goes on to the next code.
        QString ruta = RutaFichero(origen, FicheroCodigoASC::NombreFichero(codigo));
        if (!QFileInfo::exists(ruta)) ruta = RutaFichero(origen, codigo + QStringLiteral(".DAT"));
        if (!QFileInfo::exists(ruta)) {
            PunteroPorDefecto();
            Dialogos::Informacion(QStringLiteral("No existe el código ") + codigo +
                                  QStringLiteral("\r\rAnote este código y al final del proceso "
                                                 "verifique si existe en la siguiente partición: ") +
                                  origen);
            continue;
        }
        // Checked after the file is found, so the message for an invalid name names its file's
        // path.
        if (!CodigoContribuyenteValido(codigo)) {
            PunteroPorDefecto();
            Dialogos::Informacion(FicheroCodigoASC::TextoFallo(
                ruta, {0, QStringLiteral("su nombre no es un código válido")}));
            continue;
        }
        QFile fichero(ruta);
        QByteArray contenido;
        // The whole file is read into memory before importing. A read that does not succeed after
        // retries stops the loop and suppresses the finished message.
        if (!ConReintento(kVentana, QStringLiteral("TraspasoAscMdb()"), ruta, [&] {
                if (!fichero.open(QIODevice::ReadOnly)) throw ErrorDeSistema(EACCES, ruta);
                contenido = fichero.readAll();
                fichero.close();
            })) {
            terminado = false;
            break;
        }
        // ConReintento returns the import's result here, or nothing when the user stops retrying,
        // which ends the loop like a failed read.
        std::optional<FicheroCodigoASC::ResultadoImportacion> r =
            ConReintento(kVentana, QStringLiteral("TraspasoAscMdb()"), codigo, [&] {
                return FicheroCodigoASC::ImportarCodigo(BasesAbiertas(), codigo, contenido);
            });
        if (!r) {
            terminado = false;
            break;
        }
        // A reported fallo is shown and the next code follows; it does not clear terminado.
        if (r->fallo) {
            PunteroPorDefecto();
            Dialogos::Informacion(FicheroCodigoASC::TextoFallo(ruta, *r->fallo));
        }
    }
    // The taxpayers' recordset is requeried even after a cancel or a stop, so the codes imported
    // before it show up.
    RsContribuyentes.requery();
    lbTras_->clear();
    PunteroPorDefecto();
    if (!cancelado && terminado) Dialogos::Informacion(kFinalizado);
    return !cancelado && terminado;
}

void RegistrarGestionCodigos() {
    // The transfer window gets the option's parameters ("I" to import), while
    // CambiarDuplicarCodigo gets the option's tag.
    Opciones::Registrar(QStringLiteral("TraspasarCodigos"), [](const Apertura& apertura) {
        TraspasarCodigos ventana(apertura.parametros, QApplication::activeWindow());
        ventana.exec();
    });
    Opciones::Registrar(QStringLiteral("CambiarDuplicarCodigo"), [](const Apertura& apertura) {
        CambiarDuplicarCodigo ventana(apertura.tag, QApplication::activeWindow());
        ventana.exec();
    });
}
