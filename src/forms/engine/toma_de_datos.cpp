#include "forms/engine/toma_de_datos.h"

#include "core/aplicacion_guardada.h"
#include "core/arranque.h"
#include "core/boton_op.h"
#include "core/globales.h"
#include "core/opciones.h"
#include "core/propiedades_control.h"
#include "core/rutinas_gen.h"
#include "core/tratar_error.h"
#include "forms/engine/cuestionario.h"
#include "maintenance/diccionario_campos.h"
#include "maintenance/listar_ficha.h"
#include "maintenance/ventana_fichero.h"
#include "platform/report/destino_impresion.h"
#include "platform/report/fuente_filas.h"
#include "platform/report/maquetacion.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/puntero.h"
#include "taxpayers/actividad_directa.h"
#include "taxpayers/actividad_iva.h"
#include "taxpayers/agrarias.h"
#include "taxpayers/bienes_inversion.h"
#include "taxpayers/cli_pro.h"
#include "taxpayers/conceptos.h"
#include "taxpayers/entrada_datos.h"
#include "taxpayers/modulos_empre.h"
#include "taxpayers/perceptores.h"
#include "taxpayers/representantes.h"
#include "taxpayers/socios.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const QString kVentanaToma = QStringLiteral("TomaDeDatos");
constexpr int kNoResidentesToma = 9;

struct PantallaToma {
    const char* titulo;
    const char* ventana; // empty: nothing to print
};

const PantallaToma kPantallasToma[TomaDeDatos::kPantallas] = {
    {"Contribuyentes", "EntradaDatos"},
    {"Socios", "Socios"},
    {"Módulos Empresariales", "ModulosEmpre"},
    {"Módulos Agrarios", "Agrarias"},
    {"Actividades Directas", "Directa"},
    {"I.V.A.", "IVA"},
    {"Clientes-Proveedores", "CliPro"},
    {"Conceptos", "Conceptos"},
    {"Bienes de Inversión", "BInversion"},
    {"No Residentes 214", ""},
    {"I.G.I.C.", "IGIC"},
    {"Representantes", "Representantes"},
    {"Perceptores 190", "Perceptores"},
};

QHash<QString, FabricaPantallaToma>& FabricasToma() {
    static QHash<QString, FabricaPantallaToma> fabricas;
    return fabricas;
}

template <class Ventana> std::unique_ptr<QWidget> CrearFichero() {
    return std::make_unique<Ventana>(QString());
}

} // namespace

void RegistrarPantallaToma(const QString& ventana, FabricaPantallaToma crear) {
    FabricasToma().insert(ventana, std::move(crear));
}

std::unique_ptr<QWidget> CrearPantallaToma(const QString& ventana, const QString& titulo) {
    std::unique_ptr<QWidget> pantalla;
    const auto fabrica = FabricasToma().constFind(ventana);
    if (fabrica != FabricasToma().cend() && *fabrica)
        pantalla = (*fabrica)();
    else if (DiccionarioDeVentana(ventana))
        // A screen whose own class is not registered: a record window laid out from the
        // dictionary.
        pantalla = std::make_unique<VentanaFichero>(ventana, titulo, -1, QString());
    if (!pantalla) return nullptr;
    // The fields get their tags (format code and value list) as when the screen opens.
    if (auto* campos = dynamic_cast<VentanaCampos*>(pantalla.get()))
        DefineCamposMnt(*campos, ventana);
    return pantalla;
}

QString SelecFrm(int indice) {
    if (indice < 0 || indice + 1 >= TomaDeDatos::kPantallas) return QString();
    return QString::fromLatin1(kPantallasToma[indice + 1].ventana);
}

TomaDeDatos::TomaDeDatos(QWidget* padre) : QDialog(padre) {
    AjustarAPantalla(this);
    setObjectName(kVentanaToma);
    setWindowTitle(QStringLiteral("Toma Previa de Datos"));

    auto* general = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    int fila = 0;
    for (int i = 0; i < kPantallas; ++i) {
        auto* ch = new QCheckBox(QString::fromUtf8(kPantallasToma[i].titulo), this);
        ch->setObjectName(QStringLiteral("ChOp%1").arg(i));
        PonerIndiceControl(ch, i);
        chOp_[i] = ch;
        if (i == kNoResidentesToma) {
            ch->hide();
            continue;
        }
        ch->setChecked(true);
        rejilla->addWidget(ch, fila / 2, fila % 2);
        ++fila;
    }
    general->addLayout(rejilla);

    auto* linea = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Número de copias"), this);
    copias_ = new QLineEdit(QStringLiteral("1"), this);
    copias_->setObjectName(QStringLiteral("Cmp0"));
    copias_->setMaxLength(2);
    copias_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), this));
    copias_->setFixedWidth(40);
    rotulo->setBuddy(copias_);
    linea->addWidget(rotulo);
    linea->addWidget(copias_);
    linea->addStretch();
    general->addLayout(linea);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    const char* const textos[] = {"&Salir", "&Imprimir"};
    for (int i : {1, 0})
        cmOp_[i] = CrearBotonOp(this, botones, textos[i], i);
    general->addLayout(botones);
    connect(cmOp_[0], &QPushButton::clicked, this, &QDialog::reject);
    ConectarGuardado(cmOp_[1], &QPushButton::clicked, this, [this] { OpImprimir(); });
    adjustSize();
    CentrarFormulario(this);
}

QCheckBox* TomaDeDatos::ChOp(int indice) const {
    return indice >= 0 && indice < kPantallas ? chOp_[indice] : nullptr;
}

QPushButton* TomaDeDatos::CmOp(int indice) const {
    return indice >= 0 && indice < 2 ? cmOp_[indice] : nullptr;
}

void TomaDeDatos::OpImprimir() {
    int copias = QString(QStringLiteral("0") + copias_->text()).toInt();
    if (copias == 0) {
        copias = 1;
        copias_->setText(QStringLiteral("1"));
    }
    int marcadas = 0;
    for (QCheckBox* ch : chOp_)
        marcadas += ch->isChecked() ? 1 : 0;
    if (marcadas == 0) {
        Dialogos::Informacion(QStringLiteral("No hay seleccionado ningún apartado."));
        return;
    }
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(windowTitle());
    if (!Informes::ElegirDestinoImpresion(impresora, QStringLiteral("Imprimir"), marcadas * copias))
        return;
    try {
        std::vector<Informes::Maquetacion> paginas;
        {
            PunteroEspera espera;
            repaint();
            const QString tituloAplicacion = TituloAplicacion();
            for (int i = 0; i < kPantallas; ++i) {
                if (!chOp_[i]->isChecked()) continue;
                const QString ventana = i == 0 ? QStringLiteral("EntradaDatos") : SelecFrm(i - 1);
                if (ventana.isEmpty()) continue;
                const QString titulo = QString::fromUtf8(kPantallasToma[i].titulo);
                std::unique_ptr<QWidget> pantalla = CrearPantallaToma(ventana, titulo);
                if (!pantalla) continue;
                const bool contribuyente = i == 0;
                const PantallaCuestionario leida =
                    PantallaDeVentana(pantalla.get(), pantalla->windowTitle());
                Informes::FilasLista ninguna({}, {});
                const Informes::Maquetacion hoja = Informes::Maquetar(
                    InformeCuestionario(leida, contribuyente ? 1 : 2, contribuyente,
                                        tituloAplicacion, NombreUsuario),
                    ninguna);
                for (int c = 0; c < copias; ++c)
                    paginas.push_back(hoja);
            }
            ImprimirInformesEn(impresora, paginas);
        }
        PunteroPorDefecto();
        Dialogos::Informacion(
            QStringLiteral("Pantallas para la 'Toma Previa de Datos'\renviadas a la impresora."));
    } catch (const ErrorSistema& e) {
        PunteroPorDefecto();
        TratarError(kVentanaToma, QStringLiteral("OpImprimir()"), e);
    }
}

void TomaDeDatos::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F1 && evento->modifiers() == Qt::NoModifier) {
        MostrarAyuda();
        return;
    }
    QDialog::keyPressEvent(evento); // Esc leaves
}

void RegistrarTomaDeDatos() {
    RegistrarPantallaToma(QStringLiteral("EntradaDatos"),
                          [] { return std::make_unique<EntradaDatos>(); });
    RegistrarPantallaToma(QStringLiteral("Socios"), &CrearFichero<Socios>);
    RegistrarPantallaToma(QStringLiteral("CliPro"), &CrearFichero<CliPro>);
    RegistrarPantallaToma(QStringLiteral("Conceptos"), &CrearFichero<Conceptos>);
    RegistrarPantallaToma(QStringLiteral("Representantes"), &CrearFichero<Representantes>);
    RegistrarPantallaToma(QStringLiteral("Perceptores"), &CrearFichero<Perceptores>);
    RegistrarPantallaToma(QStringLiteral("ModulosEmpre"), &CrearFichero<ModulosEmpre>);
    RegistrarPantallaToma(QStringLiteral("Agrarias"), &CrearFichero<Agrarias>);
    RegistrarPantallaToma(QStringLiteral("Directa"), &CrearFichero<Directa>);
    RegistrarPantallaToma(QStringLiteral("IVA"),
                          [] { return std::make_unique<ActividadIva>(Impuesto::IVA, QString()); });
    RegistrarPantallaToma(QStringLiteral("IGIC"),
                          [] { return std::make_unique<ActividadIva>(Impuesto::IGIC, QString()); });
    RegistrarPantallaToma(QStringLiteral("BInversion"), &CrearFichero<BInversion>);
    Opciones::Registrar(kVentanaToma, [](const Apertura&) {
        TomaDeDatos ventana(QApplication::activeWindow());
        ventana.exec();
    });
}
