#include "entries/libro_movimientos.h"
#include "entries/movimientos.h"
#include "libro_prueba.h"
#include "taxpayers/datos_contribuyente.h"

#include "core/informador_errores.h"
#include "maintenance/brw_mnt.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <memory>
#include <optional>

namespace {

using Dialogos::Respuesta;

const QString kBloqueado = QStringLiteral("Fichero bloqueado(a) en estos momentos.");
const QString kNifCliente = QStringLiteral("12345678Z");

// A script whose answer to the locked-file question can also let the lock go, as a user who
// waits for the other program before choosing Retry.
class GuionDeBloqueo : public Dialogos::Guion {
public:
    Respuesta mensaje(const QString& texto, int estilo, const QString& titulo) override {
        const Respuesta r = Guion::mensaje(texto, estilo, titulo);
        if (texto == kBloqueado && alResponder)
            alResponder(r);
        return r;
    }
    std::function<void(Respuesta)> alResponder;
};

// The entry window's look-ups while another program holds the data file so that nobody can read
// it, reported by the program's own reporter.
class ConsultasBloqueadas : public LibroPrueba {
protected:
    ConsultasBloqueadas() {
        instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kCodigoMov);
        DbDatos.execute(QStringLiteral("INSERT INTO Conceptos (Codigo, DescripcionIngreso1, "
                                       "IvaIngreso1, RentaIngreso1, [347Ingreso1]) VALUES (?, ?, ?, ?, ?)"),
                        {kCodigoMov, QStringLiteral("Ventas"), QStringLiteral("Sí"),
                         QStringLiteral("Sí"), QStringLiteral("No")});
        const qint64 cp = AltaCliPro(DbDatos, kCodigoMov, kNifCliente, QStringLiteral("No"));
        DbDatos.execute(QStringLiteral("UPDATE ClientesProveedores SET Nombre = ? WHERE Contador = ?"),
                        {QStringLiteral("Tienda Uno"), cp});
        InstalarInformadorErrores(&interactivo);
        bloqueos.alResponder = [this](Respuesta r) {
            if (r == Respuesta::Reintentar)
                bloqueo.reset();
        };
    }
    ~ConsultasBloqueadas() override {
        bloqueo.reset();
        InstalarInformadorErrores(&informador);
    }

    std::unique_ptr<Movimientos> Abrir() {
        auto v = std::make_unique<Movimientos>();
        v->show();
        v->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(v.get()));
        return v;
    }
    void Bloquear() {
        bloqueo.emplace(instalacion.datos() + QStringLiteral("RUK16.MDB"), "BEGIN EXCLUSIVE");
    }
    static void Intro() {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco);
        QTest::keyClick(foco, Qt::Key_Return);
    }
    static int CampoConFoco(const Movimientos& v) { return ::CampoConFoco(v, kCamposMov - 1); }
    // Enter on the activity kind with the grid answered by its first activity.
    void ElegirActividad(Movimientos& v) {
        AlAbrirseModal<BrwMnt> grid([](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
        Intro();
        EXPECT_TRUE(QTest::qWaitFor([&] { return v.isActiveWindow(); }));
    }
    // The questions the reporter asked, every one of them the locked-file question.
    long PreguntasDeBloqueo() const {
        long n = 0;
        for (const auto& m : bloqueos.mostrados()) {
            EXPECT_EQ(m.texto, kBloqueado);
            EXPECT_EQ(m.titulo, QStringLiteral("Información"));
            EXPECT_EQ(m.estilo, Dialogos::Botones::ReintentarCancelar + Dialogos::Icono::Pregunta);
            ++n;
        }
        return n;
    }

    GuionDeBloqueo bloqueos;
    InformadorInteractivo interactivo;
    std::optional<BloqueoExterno> bloqueo;
};

// Each look-up of the keyboard run meets the lock once; Retry, with the lock gone, reads again
// and the run goes on as if nothing had happened: the concepts, the activity, the client.
TEST_F(ConsultasBloqueadas, ReintentarRepiteLaLectura) {
    auto v = Abrir();
    ASSERT_EQ(CampoConFoco(*v), 0);

    Bloquear();
    bloqueos.responder(Respuesta::Reintentar, kBloqueado);
    Intro();
    EXPECT_EQ(v->Cmp(1)->text(), QStringLiteral("García López, Ana"));
    ASSERT_EQ(CampoConFoco(*v), 2);

    Bloquear();
    bloqueos.responder(Respuesta::Reintentar, kBloqueado);
    ElegirActividad(*v);
    EXPECT_EQ(v->Cmp(52)->text(), QStringLiteral("Librería"));
    ASSERT_EQ(CampoConFoco(*v), 3);
    Intro();
    ASSERT_EQ(CampoConFoco(*v), 4);

    // The concepts read after the retry give concept 1 its description.
    v->Cmp(7)->setFocus();
    EscribirEnFoco(QStringLiteral("1"));
    EXPECT_EQ(v->Cmp(8)->text(), QStringLiteral("Ventas"));

    Bloquear();
    bloqueos.responder(Respuesta::Reintentar, kBloqueado);
    v->Cmp(9)->setFocus();
    EscribirEnFoco(kNifCliente);
    EXPECT_EQ(v->Cmp(10)->text(), QStringLiteral("Tienda Uno"));
    EXPECT_EQ(CampoConFoco(*v), 20);

    EXPECT_EQ(PreguntasDeBloqueo(), 3);
    EXPECT_TRUE(bloqueos.agotado()) << bloqueos.sinGuion().join(u'\n').toStdString();
}

// Cancel gives each look-up up and leaves the window where the user can go on: without concepts
// the name still shows, without an activity the kind keeps the focus, and a client not read is
// neither filled in nor offered for adding.
TEST_F(ConsultasBloqueadas, CancelarDejaLaVentanaUsable) {
    auto v = Abrir();
    ASSERT_EQ(CampoConFoco(*v), 0);

    Bloquear();
    bloqueos.responder(Respuesta::Cancelar, kBloqueado);
    Intro();
    EXPECT_EQ(v->Cmp(1)->text(), QStringLiteral("García López, Ana"));
    ASSERT_EQ(CampoConFoco(*v), 2);

    bloqueos.responder(Respuesta::Cancelar, kBloqueado);
    Intro();
    EXPECT_EQ(CampoConFoco(*v), 2);
    EXPECT_FALSE(v->Cmp(3)->isEnabled());
    EXPECT_EQ(v->Cmp(52)->text(), QString());

    // The lock gone, the same keys go on.
    bloqueo.reset();
    ElegirActividad(*v);
    ASSERT_EQ(CampoConFoco(*v), 3);
    Intro();
    ASSERT_EQ(CampoConFoco(*v), 4);

    Bloquear();
    bloqueos.responder(Respuesta::Cancelar, kBloqueado);
    v->Cmp(9)->setFocus();
    EscribirEnFoco(kNifCliente);
    EXPECT_EQ(CampoConFoco(*v), 9);
    EXPECT_EQ(v->Cmp(10)->text(), QString());
    bloqueo.reset();
    EXPECT_EQ(DbDatos.contarFilas(QStringLiteral("SELECT Contador FROM ClientesProveedores "
                                                 "WHERE Codigo = ?"),
                                  {kCodigoMov}),
              1);
    Intro();
    EXPECT_EQ(v->Cmp(10)->text(), QStringLiteral("Tienda Uno"));
    EXPECT_EQ(CampoConFoco(*v), 20);

    EXPECT_EQ(PreguntasDeBloqueo(), 3);
    EXPECT_TRUE(bloqueos.agotado()) << bloqueos.sinGuion().join(u'\n').toStdString();
}

} // namespace
