#include "apoyo/apoyo.h"
#include "apoyo/espera_quieta.h"
#include "entries/libro_movimientos.h"
#include "entries/movimientos.h"
#include "libro_prueba.h"
#include "taxpayers/datos_contribuyente.h"

#include "maintenance/brw_mnt.h"
#include "platform/ui/teclas_adelantadas.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// The handling of keys typed ahead as the program installs it at start-up.
class TeclasAdelantadasMov : public LibroPrueba {
protected:
    TeclasAdelantadasMov() {
        instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kCodigoMov);
        TeclasAdelantadas::Instalar();
    }
    ~TeclasAdelantadasMov() override { TeclasAdelantadas::Quitar(); }

    static int CampoConFoco(const Movimientos& v) { return ::CampoConFoco(v, kCamposMov - 1); }
};

// Calls back for every search grid as it is shown.
class GridsMostradas : public QObject {
public:
    explicit GridsMostradas(std::function<void(BrwMnt*)> alMostrar)
        : alMostrar_(std::move(alMostrar)) {
        qApp->installEventFilter(this);
    }
    ~GridsMostradas() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Show)
            if (auto* b = dynamic_cast<BrwMnt*>(objeto)) alMostrar_(b);
        return false;
    }

private:
    std::function<void(BrwMnt*)> alMostrar_;
};

} // namespace

// While the activity look-up is up, a key queued for the entry window it blocks (as the desktop
// sends it there until the window manager has made the look-up active) goes to the look-up; keys
// queued for the look-up after the Enter that closes it (as they reach the hidden window) go to
// the field the entry window moves on to, and through the list of entries that the day opens. In
// order: End picks the last activity before Enter chooses it; the day and Enter open the list of
// the entries from that day, and Enter there loads the entry of that day.
TEST_F(TeclasAdelantadasMov, LasTeclasDeLaBusquedaLleganDondeVan) {
    DbDatos.execute(
        QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, Epigrafe, "
                       "Descripcion, RegimenIVA) VALUES (?, ?, ?, ?)"),
        {kCodigoMov, QStringLiteral("659.4"), QStringLiteral("Papelería"), QStringLiteral("G")});
    const qint64 papeleria =
        Valor(QStringLiteral("SELECT Max(Contador) FROM [Actividades Directas]"), {}).toLongLong();
    // Two entries whose days are the same digits in another order: the day typed picks one.
    CamposMov fin = Entrada();
    fin[6] = fin[23] = QStringLiteral("13/12");
    GrabarMovimiento(DbDatos, fin, papeleria, std::nullopt, Datos340());
    fin[6] = fin[23] = QStringLiteral("31/12");
    const qint64 guardado =
        GrabarMovimiento(DbDatos, fin, papeleria, std::nullopt, Datos340()).contador;
    Movimientos v;
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    ASSERT_EQ(CampoConFoco(v), 0);
    TeclaEnFoco(Qt::Key_Return);
    ASSERT_EQ(CampoConFoco(v), 2);

    // The grids as they are shown, each seen by its show event however soon the keys queued for
    // it close it again; one that opens again, as a key that went astray would open it, is closed
    // at once.
    QStringList abiertas;
    GridsMostradas mostradas([&](BrwMnt* b) {
        if (abiertas.contains(b->windowTitle()))
            QMetaObject::invokeMethod(b, &QDialog::reject, Qt::QueuedConnection);
        abiertas << b->windowTitle();
    });
    // The keys for the first grid are queued once it is the active modal window, as the desktop
    // sends them.
    bool encoladas = false;
    QTimer sondeo;
    QObject::connect(&sondeo, &QTimer::timeout, [&] {
        auto* b = dynamic_cast<BrwMnt*>(QApplication::activeModalWidget());
        if (!encoladas && b &&
            b->windowTitle().startsWith(QStringLiteral("Búsqueda de Actividades"))) {
            encoladas = true;
            EncolarTecla(v.Cmp(2), Qt::Key_End);
            EncolarTecla(b->DbGrid(), Qt::Key_Return);
            EncolarTexto(b->DbGrid(), QStringLiteral("3112"));
            EncolarTecla(b->DbGrid(), Qt::Key_Return);
            EncolarTecla(b->DbGrid(), Qt::Key_Return);
        }
    });
    sondeo.start(10);
    const GuardaQuieta guarda;
    TeclaEnFoco(Qt::Key_Return);
    // Done once every key has gone in and the entry window is active again.
    EXPECT_TRUE(EsperarQuieto([&] {
        return TeclasAdelantadas::Retenidas() == 0 && v.isActiveWindow() && !v.Cmp(3)->isEnabled();
    }));
    sondeo.stop();

    EXPECT_EQ(abiertas, QStringList({QStringLiteral("Búsqueda de Actividades"),
                                     QStringLiteral("Búsqueda de Movimientos")}));
    EXPECT_EQ(v.Cmp(52)->text(), QStringLiteral("Papelería"));
    EXPECT_EQ(v.Cmp(6)->text(), QStringLiteral("31-12"));
    EXPECT_TRUE(v.movimientoExistente());
    EXPECT_EQ(v.contadorActual(), guardado);
    EXPECT_EQ(CampoConFoco(v), 4);
    EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'\n').toStdString();
}
