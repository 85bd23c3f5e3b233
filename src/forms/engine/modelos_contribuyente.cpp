#include "forms/engine/modelos_contribuyente.h"

#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/boton_op.h"
#include "core/globales.h"
#include "core/propiedades_control.h"
#include "core/tratar_error.h"
#include "maintenance/ventana_registro.h"
#include "platform/db/constantes_dao.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/puntero.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString kVentanaModelos = QStringLiteral("Modelos");
const QString kTablaAvisos = QStringLiteral("Avisos");

const char* const kCabecerasModelos[Modelos::kListas] = {"I.R.P.F.", "I.V.A.", "SOCIEDADES",
                                                         "OTROS"};

template <class Paso>
auto PasoModelos(const QString& procedimiento, const QString& contexto, Paso&& paso) {
    return ConReintento(kVentanaModelos, procedimiento, contexto, std::forward<Paso>(paso));
}

void CerrarSinFallo(Recordset& rs) {
    try {
        if (rs.isOpen()) rs.close();
    } catch (const ErrorSistema&) {
        // A read-only selection has nothing left to lose.
    }
}

} // namespace

QStringList CargarModelos() {
    return {QStringLiteral("110,115,123,130,131,180,184,190,"),
            QStringLiteral("303,310,311,370,371,390,340,"), QStringLiteral("202,214,215,218,222,"),
            QStringLiteral("036,347,420,421,425,037,")};
}

QStringList ModelosDeLista(const QString& lista) {
    QStringList modelos = lista.split(u',');
    // The piece after the trailing comma is no model.
    modelos.removeLast();
    return modelos;
}

int HayModelos(const QString& codigo) {
    const std::optional<int> cuantos =
        PasoModelos(QStringLiteral("HayModelos%()"), kTablaAvisos, [&] {
            Recordset rs = DbGeneral.openRecordset(
                QStringLiteral("Select * from Avisos where Codigo=?"), {codigo},
                TipoRecordset::Snapshot, OpcionRecordset::SoloLectura);
            int n = 0;
            while (!rs.eof()) {
                ++n;
                rs.moveNext();
            }
            CerrarSinFallo(rs);
            return n;
        });
    return cuantos.value_or(0);
}

QSet<QString> ModelosGrabados(const QString& codigo) {
    const std::optional<QSet<QString>> modelos =
        PasoModelos(QStringLiteral("MarcarModelos()"), kTablaAvisos, [&] {
            QSet<QString> leidos;
            Recordset rs = DbGeneral.openRecordset(
                QStringLiteral("Select Modelo from Avisos where Codigo=?"), {codigo},
                TipoRecordset::Snapshot, OpcionRecordset::SoloLectura);
            while (!rs.eof()) {
                leidos.insert(rs.value(0).toString());
                rs.moveNext();
            }
            CerrarSinFallo(rs);
            return leidos;
        });
    return modelos.value_or(QSet<QString>());
}

int TraspasasModelosOLD(const QString& codigo) {
    const QString proc = QStringLiteral("TraspasasModelosOLD()");
    const QString nombre =
        (IdAplicacion.left(3) + QString::number(kAnyoAnterior).right(2) + QStringLiteral(".MDB"))
            .toUpper();
    const QString ruta = RutaFichero(PathDatos, nombre);
    QStringList usados;
    if (QFileInfo::exists(ruta)) {
        // A workspace of its own: last year's file is only read, and never joins a transaction
        // of this year's databases.
        EspacioTrabajo espacio;
        const bool leido = PasoModelos(proc, ruta, [&] {
            usados.clear();
            BaseDatos anterior = espacio.openDatabase(ruta, false, true, ConectarConClave());
            Recordset rs = anterior.openRecordset(
                QStringLiteral("SELECT DISTINCT left(Modelo,3) as vModelo From Liquidaciones "
                               "WHERE Codigo=?;"),
                {QString(QStringLiteral("E") + codigo)}, TipoRecordset::Snapshot,
                OpcionRecordset::SoloLectura);
            while (!rs.eof()) {
                usados.append(rs.value(0).toString());
                rs.moveNext();
            }
            CerrarSinFallo(rs);
            anterior.close();
        });
        // A file that cannot be read was reported; nothing is taken from it.
        if (!leido) return 0;
    }
    if (usados.isEmpty()) {
        Dialogos::Informacion(QStringLiteral("No existe información para importar."));
        return 0;
    }
    // Whole models of the lists, so that no piece of two neighbouring models ever matches.
    QSet<QString> ofrecidos;
    for (const QString& lista : CargarModelos())
        for (const QString& modelo : ModelosDeLista(lista))
            ofrecidos.insert(modelo);
    int anadidos = 0;
    for (const QString& modelo : usados) {
        if (!ofrecidos.contains(modelo)) continue;
        const bool anadido = PasoModelos(proc, kTablaAvisos, [&] {
            DbGeneral.execute(QStringLiteral("INSERT INTO Avisos (Codigo, Modelo) VALUES (?, ?)"),
                              {codigo, modelo});
        });
        if (!anadido) break;
        ++anadidos;
    }
    return anadidos;
}

bool GrabarModelos(const QString& codigo, const QStringList& modelos) {
    const QString proc = QStringLiteral("OpAceptar()");
    auto paso = [&](auto&& accion) { return PasoModelos(proc, kTablaAvisos, accion); };
    EspacioTrabajo& espacio = Espacio();
    if (!paso([&] { espacio.beginTrans(); })) return false;
    const auto deshacer = [&] {
        try {
            espacio.rollback();
        } catch (const ErrorSistema&) {
        }
        return false;
    };
    if (!paso([&] {
            DbGeneral.execute(QStringLiteral("Delete from Avisos where Codigo=?"), {codigo});
        }))
        return deshacer();
    for (const QString& modelo : modelos) {
        if (!paso([&] {
                DbGeneral.execute(
                    QStringLiteral("INSERT INTO Avisos (Codigo, Modelo) VALUES (?, ?)"),
                    {codigo, modelo});
            }))
            return deshacer();
    }
    if (!paso([&] { espacio.commitTrans(); })) return deshacer();
    return true;
}

Modelos::Modelos(const QString& codigo, QWidget* padre) : QDialog(padre) {
    AjustarAPantalla(this);
    setObjectName(kVentanaModelos);
    setWindowTitle(QStringLiteral("Relación de modelos a presentar"));
    PonerTag(this, codigo);

    auto* general = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    const QStringList listas = CargarModelos();
    for (int i = 0; i < kListas; ++i) {
        auto* cabecera = new QLabel(QString::fromUtf8(kCabecerasModelos[i]), this);
        cabecera->setAlignment(Qt::AlignCenter);
        auto* marcar = new QLabel(QStringLiteral("✔"), this);
        marcar->setObjectName(QStringLiteral("LbCheck%1").arg(i));
        marcar->setToolTip(QStringLiteral(" Seleccionarlos todos ..."));
        marcar->setAlignment(Qt::AlignCenter);
        marcar->setCursor(Qt::PointingHandCursor);
        marcar->installEventFilter(this);
        PonerIndiceControl(marcar, i);
        lbCheck_[i] = marcar;
        auto* lista = new QListWidget(this);
        lista->setObjectName(QStringLiteral("Ls%1").arg(i));
        PonerIndiceControl(lista, i);
        for (const QString& modelo : ModelosDeLista(listas[i])) {
            auto* item = new QListWidgetItem(modelo, lista);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        ls_[i] = lista;
        rejilla->addWidget(cabecera, 0, i);
        rejilla->addWidget(marcar, 1, i);
        rejilla->addWidget(lista, 2, i);
    }
    general->addLayout(rejilla);

    auto* botones = new QHBoxLayout;
    cmMarcar_ = new QPushButton(QStringLiteral("Desmarcar todos"), this);
    cmMarcar_->setObjectName(QStringLiteral("CmMarcar0"));
    cmMarcar_->setAutoDefault(false);
    botones->addWidget(cmMarcar_);
    botones->addStretch();
    const char* const textos[] = {"&Salir", "&Aceptar", "&Imprimir"};
    for (int i : {2, 1, 0})
        cmOp_[i] = CrearBotonOp(this, botones, textos[i], i);
    // Printing the list was never offered.
    cmOp_[2]->hide();
    general->addLayout(botones);

    ConectarGuardado(cmMarcar_, &QPushButton::clicked, this, [this] { MarcarTodosModelos(false); });
    ConectarGuardado(cmOp_[1], &QPushButton::clicked, this, [this] { OpAceptar(true); });
    ConectarGuardado(cmOp_[0], &QPushButton::clicked, this, [this] { OpSalir(); });
    adjustSize();
    CentrarFormulario(this);
}

QListWidget* Modelos::Ls(int indice) const {
    return indice >= 0 && indice < kListas ? ls_[indice] : nullptr;
}

QLabel* Modelos::LbCheck(int indice) const {
    return indice >= 0 && indice < kListas ? lbCheck_[indice] : nullptr;
}

QPushButton* Modelos::CmOp(int indice) const {
    return indice >= 0 && indice < 3 ? cmOp_[indice] : nullptr;
}

QString Modelos::codigo() const {
    return Tag(this);
}

void Modelos::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Once per opening: a message box closing gives the window back its activation, and asking
    // again then would never end while the answer is No.
    if (!evento->spontaneous()) activar();
}

void Modelos::activar() {
    PunteroPorDefecto();
    repaint();
    const QString cod = codigo();
    if (HayModelos(cod) == 0 &&
        Dialogos::Mensaje(
            QStringLiteral("¿Cargar los modelos utilizados en el ejercicio anterior?"),
            Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
            QStringLiteral("Información")) == Dialogos::Respuesta::Si)
        TraspasasModelosOLD(cod);
    MarcarModelos();
}

void Modelos::MarcarModelos() {
    const QSet<QString> grabados = ModelosGrabados(codigo());
    for (QListWidget* lista : ls_) {
        for (int i = 0; i < lista->count(); ++i) {
            QListWidgetItem* item = lista->item(i);
            item->setCheckState(grabados.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
        }
        lista->setCurrentRow(0);
    }
}

void Modelos::MarcarTodosLista(int lista, bool marcar) {
    QListWidget* ls = Ls(lista);
    if (!ls) return;
    for (int i = 0; i < ls->count(); ++i)
        ls->item(i)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
    ls->setCurrentRow(0);
}

void Modelos::MarcarTodosModelos(bool marcar) {
    for (int i = 0; i < kListas; ++i)
        MarcarTodosLista(i, marcar);
}

QStringList Modelos::modelosMarcados() const {
    QStringList marcados;
    for (QListWidget* lista : ls_)
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->checkState() == Qt::Checked)
                marcados.append(lista->item(i)->text());
    return marcados;
}

bool Modelos::OpAceptar(bool cerrar) {
    bool grabado = false;
    {
        PunteroEspera espera;
        grabado = GrabarModelos(codigo(), modelosMarcados());
    }
    // A failed save was reported and the window stays, its ticks kept, so nothing is lost.
    if (grabado && cerrar) accept();
    return grabado;
}

void Modelos::OpSalir() {
    switch (Dialogos::Mensaje(QStringLiteral("¿Grabar antes de salir?"),
                              Dialogos::Botones::SiNoCancelar + Dialogos::Icono::Pregunta,
                              QStringLiteral("Información"))) {
    case Dialogos::Respuesta::Si:
        if (OpAceptar(false)) accept();
        break;
    case Dialogos::Respuesta::No:
        reject();
        break;
    default:
        break;
    }
}

void Modelos::closeEvent(QCloseEvent* evento) {
    // Without the question the ticks would go unsaved and unsaid; Cancel keeps the window.
    OpSalir();
    if (isVisible())
        evento->ignore();
    else
        evento->accept();
}

void Modelos::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        OpSalir();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool Modelos::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        for (int i = 0; i < kListas; ++i)
            if (objeto == lbCheck_[i]) {
                MarcarTodosLista(i, true);
                return true;
            }
    }
    return QDialog::eventFilter(objeto, evento);
}

void RegistrarModelos() {
    Servicios().abrirModelos = [](const QString& codigo) {
        Modelos ventana(codigo.trimmed(), QApplication::activeWindow());
        ventana.exec();
    };
}
