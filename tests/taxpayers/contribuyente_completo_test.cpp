#include "taxpayers/carpetas_contribuyente.h"
#include "taxpayers/cli_pro.h"
#include "taxpayers/conceptos.h"
#include "taxpayers/datos_contribuyente.h"
#include "taxpayers/entrada_datos.h"
#include "taxpayers/importes_trimestrales.h"
#include "taxpayers/perceptores.h"
#include "taxpayers/representantes.h"
#include "taxpayers/socios.h"
#include "taxpayers/ventanas_ficheros.h"

#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "core/propiedades_control.h"
#include "maintenance/brw_llamada.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/ficha.h"
#include "maintenance/modelo_brw.h"
#include "maintenance/motor_mantenimiento.h"
#include "maintenance/tipo_muni.h"
#include "maintenance/vista_previa.h"
#include "platform/db/constantes_dao.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <deque>
#include <functional>
#include <memory>

// Named apart: the test files of this folder share one unit.
namespace contribuyente_completo {

using Dialogos::Respuesta;

const QString kCodigo = QStringLiteral("SC-1");

void Tecla(int tecla, Qt::KeyboardModifiers estado = {}) {
    TeclaEnFoco(tecla, estado);
}

double Dinero(const QVariant& valor) {
    return valor.metaType() == QMetaType::fromType<Importe>() ? valor.value<Importe>().aDouble()
                                                              : valor.toDouble();
}

// The row of the table with that Contador, as a snapshot.
Recordset Fila(BaseDatos& bd, const QString& tabla, const QString& contador) {
    return bd.openRecordset(QStringLiteral("SELECT * FROM [%1] WHERE Contador = ?").arg(tabla),
                            {QVariant::fromValue(contador.toLong())}, TipoRecordset::Snapshot);
}

// The real browse grid: Enter on the row that shows the text; answers the chosen row's key.
QString Buscar(const PeticionBrw& peticion, const QString& texto, int* filas = nullptr) {
    bool vista = false;
    QTimer sondeo;
    QObject::connect(&sondeo, &QTimer::timeout, [&] {
        auto* v = dynamic_cast<BrwMnt*>(QApplication::activeModalWidget());
        if (!v || !v->isVisible())
            return;
        sondeo.stop();
        vista = true;
        if (filas)
            *filas = v->modelo().rowCount();
        for (int f = 0; f < v->modelo().rowCount(); ++f)
            for (int c = 0; c < v->modelo().columnCount(); ++c)
                if (v->modelo().texto(f, c).trimmed() == texto) {
                    v->situar(f);
                    QTest::keyClick(v->DbGrid(), Qt::Key_Return);
                    return;
                }
        v->reject();
    });
    sondeo.start(10);
    const QString clave = BrwLlamada(peticion).clave();
    EXPECT_TRUE(vista) << peticion.nombre.toStdString();
    return clave;
}

// Works the modal windows that come up one after another at the top level, each with its action
// (which must close it); a window of another class than the one expected next is a failure and is
// closed. A window an action opens inside itself needs an AlMostrarse of its own.
class EnOrden {
public:
    EnOrden() {
        QObject::connect(&sondeo_, &QTimer::timeout, &sondeo_, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == ultimo_ || !modal->isVisible() || pasos_.empty())
                return;
            ultimo_ = modal;
            modal->activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([modal] { return modal->isActiveWindow(); }));
            const auto paso = pasos_.front();
            pasos_.pop_front();
            if (!paso(modal)) {
                ADD_FAILURE() << "se abrió " << modal->objectName().toStdString();
                modal->close();
            }
        });
        sondeo_.start(10);
    }
    template <class Ventana> EnOrden& luego(std::function<void(Ventana&)> accion) {
        pasos_.push_back([accion](QWidget* w) {
            auto* v = dynamic_cast<Ventana*>(w);
            if (v)
                accion(*v);
            return v != nullptr;
        });
        return *this;
    }
    bool hecho() const { return pasos_.empty(); }

private:
    std::deque<std::function<bool(QWidget*)>> pasos_;
    QPointer<QWidget> ultimo_;
    QTimer sondeo_;
};

// The sections of the record preview that list something, with their lines' texts.
QMap<int, QStringList> Secciones(const VistaPrevia& p) {
    QMap<int, QStringList> secciones;
    for (int i = 0; i < VistaPrevia::kSecciones; ++i) {
        EXPECT_EQ(p.Lb(i)->isEnabled(), p.Ls(i)->count() > 0) << i;
        EXPECT_EQ(p.Ls(i)->isVisibleTo(p.Ls(i)->parentWidget()), p.Ls(i)->count() > 0) << i;
        for (int f = 0; f < p.Ls(i)->count(); ++f)
            secciones[i].append(p.Ls(i)->item(f)->text().left(149).trimmed());
    }
    return secciones;
}

class ContribuyenteCompleto : public ::testing::Test {
protected:
    ContribuyenteCompleto() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        Espacio().setEsperaBloqueo(0);
        Servicios() = ServiciosMantenimiento();
        RegistrarVentanasFicheros();
        RegistrarVentanaContribuyente();
    }
    ~ContribuyenteCompleto() override {
        ventana.reset();
        Servicios() = ServiciosMantenimiento();
        for (int i = 0; i <= 12; ++i)
            RegistrarCarpeta(i, nullptr);
    }

    EntradaDatos& Abrir() {
        ventana = std::make_unique<EntradaDatos>();
        ventana->show();
        ventana->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
        EXPECT_TRUE(ventana->iniciar());
        return *ventana;
    }

    // A left click on the folder tab; accion works the folder's window and closes it.
    template <class Ventana>
    void Carpeta(int carpeta, std::function<void(Ventana&)> accion) {
        EnCarpeta<Ventana>(*ventana, carpeta, std::move(accion));
    }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    Dialogos::Guion guion;
    std::unique_ptr<EntradaDatos> ventana;
};

// A taxpayer and its master files made through the windows and the folder tabs, found again with
// the browse grid after the program has closed and opened the same data directory.
TEST_F(ContribuyenteCompleto, CrearCerrarYEncontrarloTodo) {
    guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"));
    auto& v = Abrir();
    ASSERT_TRUE(v.Cmp(0)->isVisible());
    QTest::keyClicks(v.Cmp(0), kCodigo);
    QTest::keyClick(v.Cmp(0), Qt::Key_Return);
    ASSERT_EQ(v.LbCodigo()->text(), kCodigo);
    v.Cmp(27)->setText(QStringLiteral("Sí"));
    TeclearDatosContribuyente(v);
    EXPECT_EQ(v.Cmp(26)->text(), QStringLiteral("15001"));
    GrabarContribuyente(v);

    // Clients and suppliers: a client and a supplier with its purchases by quarter.
    guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                    {.titulo = QStringLiteral("Nuevo"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    Carpeta<CliPro>(5, [](CliPro& w) {
        Teclear(w.Cmp(0), QStringLiteral("00000002"));
        Tecla(Qt::Key_Return);
        Teclear(w.Cmp(1), QStringLiteral("Cliente Uno"));
        Teclear(w.Cmp(8), QStringLiteral("28001"));
        Tecla(Qt::Key_N, Qt::ControlModifier);
        Teclear(w.Cmp(0), QStringLiteral("B12345674"));
        Teclear(w.Cmp(1), QStringLiteral("Proveedor Dos"));
        Teclear(w.Cmp(8), QStringLiteral("08001"));
        w.Cmp(15)->setFocus();
        {
            AlMostrarse<ImportesTrimestrales> importes([](ImportesTrimestrales& t) {
                for (auto [i, texto] :
                     {std::pair{0, "100"}, {1, "200,25"}, {2, ""}, {3, "0,25"}})
                    Teclear(t.Cmp(i), QString::fromLatin1(texto));
                t.Cmp(0)->setFocus();
                QTest::mouseClick(t.CmOp(1), Qt::LeftButton);
            });
            QTest::mouseClick(w.ImBrw(), Qt::LeftButton);
            EXPECT_TRUE(importes.vista);
        }
        EXPECT_EQ(w.Cmp(15)->text(), QStringLiteral("300,50"));
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.isActiveWindow(); }));
        w.Cmp(1)->setFocus();
        Tecla(Qt::Key_G, Qt::ControlModifier);
        w.LbOp_Click(0);
    });
    // Concepts: its one row, saved and closed by Ctrl+G.
    guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                    {.titulo = QStringLiteral("Nuevo"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    Carpeta<Conceptos>(6, [](Conceptos& w) {
        Teclear(w.Cmp(0), QStringLiteral("Ventas bar"));
        Tecla(Qt::Key_G, Qt::ControlModifier);
    });
    // A partner of the civil partnership.
    guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                    {.titulo = QStringLiteral("Nuevo"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    Carpeta<Socios>(0, [](Socios& w) {
        Teclear(w.Cmp(0), QStringLiteral("00000001"));
        Tecla(Qt::Key_Return);
        Teclear(w.Cmp(1), QStringLiteral("Socia"));
        Teclear(w.Cmp(19), QStringLiteral("50"));
        Tecla(Qt::Key_G, Qt::ControlModifier);
        w.LbOp_Click(0);
    });
    guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                    {.titulo = QStringLiteral("Nuevo"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    Carpeta<Representantes>(8, [](Representantes& w) {
        Teclear(w.Cmp(0), QStringLiteral("B87654321"));
        Teclear(w.Cmp(1), QStringLiteral("Gestor"));
        w.Cmp(17)->setFocus();
        Tecla(Qt::Key_Down);
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_G, Qt::ControlModifier);
        w.LbOp_Click(0);
    });
    guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                    {.titulo = QStringLiteral("Nuevo"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    Carpeta<Perceptores>(10, [](Perceptores& w) {
        Teclear(w.Cmp(0), QStringLiteral("X1234567L"));
        Teclear(w.Cmp(1), QStringLiteral("Trabajador"));
        Teclear(w.Cmp(11), QStringLiteral("A"));
        Teclear(w.Cmp(15), QStringLiteral("1234,5"));
        Tecla(Qt::Key_G, Qt::ControlModifier);
        w.LbOp_Click(0);
    });
    v.LbOp_Click(0);
    EXPECT_FALSE(v.isVisible());
    ventana.reset();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();

    // The program again on the same data directory, with one more taxpayer to choose among.
    CerrarBDs();
    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    DbGeneral.execute(QStringLiteral("INSERT INTO Contribuyentes (Codigo, Nif, Apellido1, "
                                     "CodigoAdministracion, SociedadCivil, Apl1) "
                                     "VALUES ('ZZ', 'B12345674', 'Otro', '28001', 'No', 1)"));
    RsContribuyentes.requery();
    instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), QStringLiteral("ZZ"));
    auto& otra = Abrir();
    ASSERT_EQ(otra.LbCodigo()->text(), QStringLiteral("ZZ"));
    {
        bool vista = false;
        QTimer sondeo;
        QObject::connect(&sondeo, &QTimer::timeout, [&] {
            auto* b = dynamic_cast<BrwMnt*>(QApplication::activeModalWidget());
            if (!b || !b->isVisible())
                return;
            sondeo.stop();
            vista = true;
            b->situar(0); // sorted by code: SC-1, ZZ
            QTest::keyClick(b->DbGrid(), Qt::Key_Return);
        });
        sondeo.start(10);
        otra.Cmp(1)->setFocus();
        Tecla(Qt::Key_B, Qt::ControlModifier);
        EXPECT_TRUE(vista);
    }
    EXPECT_EQ(otra.LbCodigo()->text(), kCodigo);
    EXPECT_EQ(otra.Cmp(19)->text(), QStringLiteral("12345678Z"));
    EXPECT_EQ(otra.Cmp(1)->text(), QStringLiteral("Garcia"));
    EXPECT_EQ(otra.Cmp(13)->text(), QStringLiteral("CORUÑA, A"));
    EXPECT_EQ(otra.Cmp(27)->text(), QStringLiteral("Sí"));
    otra.LbOp_Click(0);
    ventana.reset();
    {
        Recordset t = DbGeneral.openRecordset(
            QStringLiteral("SELECT * FROM Contribuyentes WHERE Codigo = ?"), {kCodigo},
            TipoRecordset::Snapshot);
        ASSERT_FALSE(t.eof());
        EXPECT_EQ(t.value(QStringLiteral("Nif")).toString(), QStringLiteral("12345678Z"));
        EXPECT_EQ(t.value(QStringLiteral("Nombre")).toString(), QStringLiteral("Ana"));
        EXPECT_EQ(t.value(QStringLiteral("Domicilio")).toString(), QStringLiteral("Mayor"));
        EXPECT_EQ(t.value(QStringLiteral("CodigoPoblacion")).toString(), QStringLiteral("15001"));
        EXPECT_EQ(t.value(QStringLiteral("Poblacion")).toString(), QStringLiteral("CORUÑA, A"));
        EXPECT_EQ(t.value(QStringLiteral("SociedadCivil")).toString(), QStringLiteral("Sí"));
    }

    // Each master-file row through its own browse.
    const auto peticion = [](const char* nombre) {
        PeticionBrw p;
        p.nombre = QString::fromLatin1(nombre);
        p.codigo = kCodigo;
        return p;
    };
    int filas = 0;
    {
        const QString clave = Buscar(peticion("CliPro"), QStringLiteral("00000002W"), &filas);
        EXPECT_EQ(filas, 2);
        Recordset r = Fila(DbDatos, QStringLiteral("ClientesProveedores"), clave);
        ASSERT_FALSE(r.eof());
        EXPECT_EQ(r.value(QStringLiteral("Codigo")).toString(), kCodigo);
        EXPECT_EQ(r.value(QStringLiteral("Nombre")).toString(), QStringLiteral("Cliente Uno"));
    }
    {
        const QString clave = Buscar(peticion("CliPro"), QStringLiteral("B12345674"));
        Recordset r = Fila(DbDatos, QStringLiteral("ClientesProveedores"), clave);
        ASSERT_FALSE(r.eof());
        EXPECT_EQ(r.value(QStringLiteral("Nombre")).toString(), QStringLiteral("Proveedor Dos"));
        EXPECT_DOUBLE_EQ(Dinero(r.value(QStringLiteral("VolumenCompras"))), 300.5);
        EXPECT_DOUBLE_EQ(Dinero(r.value(QStringLiteral("VolumenCompras1T"))), 100.0);
        EXPECT_DOUBLE_EQ(Dinero(r.value(QStringLiteral("VolumenCompras2T"))), 200.25);
        EXPECT_DOUBLE_EQ(Dinero(r.value(QStringLiteral("VolumenCompras4T"))), 0.25);
    }
    {
        const QString clave = Buscar(peticion("Socios"), QStringLiteral("00000001R"), &filas);
        EXPECT_EQ(filas, 1);
        Recordset r = Fila(DbDatos, QStringLiteral("Socios"), clave);
        ASSERT_FALSE(r.eof());
        EXPECT_EQ(r.value(QStringLiteral("Codigo")).toString(), kCodigo);
        EXPECT_EQ(r.value(QStringLiteral("Apellido1")).toString(), QStringLiteral("Socia"));
        EXPECT_DOUBLE_EQ(Dinero(r.value(QStringLiteral("PorcentajeParticipacion"))), 50.0);
    }
    {
        const QString clave = Buscar(peticion("Representantes"), QStringLiteral("B87654321"));
        Recordset r = Fila(DbDatos, QStringLiteral("Representantes"), clave);
        ASSERT_FALSE(r.eof());
        EXPECT_EQ(r.value(QStringLiteral("Codigo")).toString(), kCodigo);
        EXPECT_EQ(r.value(QStringLiteral("Apellido1")).toString(), QStringLiteral("Gestor"));
    }
    {
        const QString clave = Buscar(peticion("Perceptores"), QStringLiteral("X1234567L"));
        Recordset r = Fila(DbDatos, QStringLiteral("Perceptores190"), clave);
        ASSERT_FALSE(r.eof());
        EXPECT_EQ(r.value(QStringLiteral("Codigo")).toString(), kCodigo);
        EXPECT_EQ(r.value(QStringLiteral("Nombre")).toString(), QStringLiteral("Trabajador"));
        EXPECT_DOUBLE_EQ(Dinero(r.value(QStringLiteral("Percepcion"))), 1234.5);
    }
    // The concepts have no browse: one row per taxpayer.
    {
        Recordset r = DbDatos.openRecordset(
            QStringLiteral("SELECT Count(*), Max(DescripcionIngreso1) FROM Conceptos WHERE "
                           "Codigo = ?"),
            {kCodigo}, TipoRecordset::Snapshot);
        EXPECT_EQ(r.value(0).toInt(), 1);
        EXPECT_EQ(r.value(1).toString(), QStringLiteral("Ventas bar"));
    }

    // The taxpayer's card, every section ticked, printed to a PDF and read back (the card has no
    // section of payees).
    {
        const QString ruta = instalacion.dir.ruta(QStringLiteral("ficha.pdf"));
        Ficha ficha(kCodigo, QStringLiteral("GARCIA, ANA"));
        ficha.OpPortada()->setChecked(true);
        ficha.show();
        guion.responderTexto(ruta, QStringLiteral("Imprimir"));
        guion.responder(Respuesta::Aceptar,
                        QStringLiteral("Listado de la Ficha Contribuyentes enviado a la "
                                       "impresora.\rProceso finalizado."));
        QTest::mouseClick(ficha.CmOp(1), Qt::LeftButton);
        QProcess pdf;
        pdf.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
        ASSERT_TRUE(pdf.waitForFinished(60000));
        const QString texto = QString::fromUtf8(pdf.readAllStandardOutput());
        for (const char* esperado : {"FICHA del CONTRIBUYENTE", "12345678Z", "Cliente Uno",
                                     "Proveedor Dos", "Socia", "Gestor", "Ventas bar"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    }
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// The record preview from the taxpayer window shows every master file of the taxpayer and saves
// nothing first; a client chosen in it opens the clients' folder on that client. From that folder
// the preview saves the client first, and the concept chosen in it closes the folder and opens the
// concepts' one.
TEST_F(ContribuyenteCompleto, VistaPreviaDelContribuyenteYDeSusCarpetas) {
    DbGeneral.execute(QStringLiteral("INSERT INTO Contribuyentes (Codigo, Nif, Apellido1, "
                                     "Apellido2, Nombre, CodigoAdministracion, SociedadCivil, "
                                     "Apl1) VALUES (?, '12345678Z', 'Garcia', 'Lopez', 'Ana', "
                                     "'15001', 'No', 1)"),
                      {kCodigo});
    RsContribuyentes.requery();
    for (const char* nombre : {"Cliente Uno", "Cliente Dos"})
        DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre, "
                                       "Siglas, CodigoPostal) VALUES (?, 'B12345674', ?, 'CL', "
                                       "'28001')"),
                        {kCodigo, QString::fromLatin1(nombre)});
    DbDatos.execute(QStringLiteral("INSERT INTO Conceptos (Codigo, DescripcionIngreso1, "
                                   "DescripcionGasto1) VALUES (?, 'Ventas bar', 'Compras')"),
                    {kCodigo});
    auto& v = Abrir();
    ASSERT_EQ(v.LbCodigo()->text(), kCodigo);
    ASSERT_TRUE(v.ImVista()->isVisible());
    const auto apellido = [] {
        return DbGeneral
            .openRecordset(QStringLiteral("SELECT Apellido1 FROM Contribuyentes WHERE Codigo = ?"),
                           {kCodigo}, TipoRecordset::Snapshot)
            .value(0)
            .toString();
    };

    // What it shows; leaving it changes nothing, and the changed taxpayer is not saved.
    Teclear(v.Cmp(1), QStringLiteral("Cambiado"));
    v.Cmp(2)->setFocus();
    {
        AlMostrarse<VistaPrevia> vista([&](VistaPrevia& p) {
            EXPECT_EQ(p.windowTitle(), QStringLiteral("Vista Previa"));
            EXPECT_EQ(p.LbCmp(0)->text(), kCodigo);
            EXPECT_EQ(p.LbCmp(1)->text(), QStringLiteral("Garcia Lopez, Ana"));
            const QMap<int, QStringList> esperadas = {
                {5, {u"Cliente Uno"_qs, u"Cliente Dos"_qs}}, {6, {u"Ventas bar / Compras"_qs}}};
            EXPECT_EQ(Secciones(p), esperadas);
            EXPECT_EQ(p.Lb(5)->text(), QStringLiteral("Clientes-Proveedores"));
            QTest::mouseClick(p.CmOp(0), Qt::LeftButton);
        });
        QTest::mouseClick(v.ImVista(), Qt::LeftButton);
        EXPECT_TRUE(vista.vista);
    }
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.HelpContextID, -1);
    EXPECT_EQ(apellido(), QStringLiteral("Garcia"));
    EXPECT_EQ(Tag(v.LbOp(1)), QStringLiteral("*"));
    EXPECT_EQ(v.Cmp(1)->text(), QStringLiteral("Cambiado"));
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    Teclear(v.Cmp(1), QStringLiteral("Garcia"));

    EnOrden orden;
    orden
        .luego<VistaPrevia>([](VistaPrevia& p) {
            // Enter on the second client.
            p.Ls(5)->setFocus();
            p.Ls(5)->setCurrentRow(1);
            QTest::keyClick(p.Ls(5), Qt::Key_Return);
        })
        .luego<CliPro>([](CliPro& w) {
            EXPECT_EQ(w.Cmp(1)->text(), QStringLiteral("Cliente Dos"));
            Teclear(w.Cmp(1), QStringLiteral("Cliente Dos SL"));
            AlMostrarse<VistaPrevia> vista([](VistaPrevia& p) {
                // The client was saved before the preview read it.
                EXPECT_EQ(Secciones(p).value(5),
                          (QStringList{u"Cliente Uno"_qs, u"Cliente Dos SL"_qs}));
                // A double click on the concepts.
                QListWidget* conceptos = p.Ls(6);
                p.findChild<QScrollArea*>()->ensureWidgetVisible(conceptos);
                const QPoint punto = conceptos->visualItemRect(conceptos->item(0)).center();
                QTest::mouseClick(conceptos->viewport(), Qt::LeftButton, {}, punto);
                EXPECT_EQ(p.LbMsg()->text(), QStringLiteral("Ventas bar / Compras"));
                QTest::mouseDClick(conceptos->viewport(), Qt::LeftButton, {}, punto);
                if (p.isVisible()) {
                    ADD_FAILURE() << "the preview stays open";
                    p.reject();
                }
            });
            QTest::mouseClick(w.ImVista(), Qt::LeftButton);
            EXPECT_TRUE(vista.vista);
            if (w.isVisible()) {
                ADD_FAILURE() << "the clients' folder stays open";
                w.descargar();
            }
        })
        .luego<Conceptos>([](Conceptos& w) {
            EXPECT_EQ(w.Cmp(0)->text(), QStringLiteral("Ventas bar"));
            w.LbOp_Click(0);
        });
    QTest::mouseClick(v.ImVista(), Qt::LeftButton);
    EXPECT_TRUE(orden.hecho());
    EXPECT_EQ(v.HelpContextID, -1);
    EXPECT_TRUE(v.isVisible());
    Recordset clientes = DbDatos.openRecordset(
        QStringLiteral("SELECT Nombre FROM ClientesProveedores WHERE Codigo = ? ORDER BY Contador"),
        {kCodigo}, TipoRecordset::Snapshot);
    clientes.moveNext();
    EXPECT_EQ(clientes.value(0).toString(), QStringLiteral("Cliente Dos SL"));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

} // namespace contribuyente_completo
