#include "maintenance/avisos.h"

#include "core/bases_datos.h"
#include "core/favoritos.h"
#include "core/instalacion_prueba.h"
#include "core/principal.h"
#include "maintenance/ventana_fichero.h"
#include "platform/db/constantes_dao.h"
#include "platform/ui/dialogos_guion.h"
#include "platform/ui/reloj.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(Avisos, ResumenesAnuales) {
    for (const char* modelo : {"180", "190", "390", "347", "425", " 390"})
        EXPECT_TRUE(EsResumenAnual(QString::fromLatin1(modelo))) << modelo;
    // Parts of a summary's code are other models.
    for (const char* modelo : {"", "80", "90", "47", "25", "0", "303", "111", "180,190", "1804"})
        EXPECT_FALSE(EsResumenAnual(QString::fromLatin1(modelo))) << modelo;
}

QString Linea(const char* modelo, const char* falta) {
    return QStringLiteral("  Modelo %1, %2")
        .arg(QString::fromLatin1(modelo), QString::fromUtf8(falta));
}

TEST(Avisos, LineasDeUnModelo) {
    const std::optional<TrimestresGrabados> nunca;
    const TrimestresGrabados primero{true, false, false, false};
    const TrimestresGrabados todos{true, true, true, true};
    const TrimestresGrabados ninguno{false, false, false, false};
    struct Caso {
        int mes;
        const char* modelo;
        std::optional<TrimestresGrabados> grabados;
        QStringList lineas;
    };
    const Caso casos[] = {
        // The first quarter recorded (a zero result is stored as 99999).
        {10,
         "303",
         primero,
         {Linea("303", "falta el trimestre 3"), Linea("303", "falta el trimestre 2")}},
        {7, "303", primero, {Linea("303", "falta el trimestre 2")}},
        {4, "303", primero, {}},
        {1,
         "130",
         ninguno,
         {Linea("130", "falta el trimestre 4"), Linea("130", "falta el trimestre 3"),
          Linea("130", "falta el trimestre 2"), Linea("130", "falta el trimestre 1")}},
        {1, "130", todos, {}},
        {7, "111", nunca, {Linea("111", "faltan todos los trimestres")}},
        {4, "111", nunca, {Linea("111", "faltan todos los trimestres")}},
        {7, "110", nunca, {Linea("110", "faltan todos los trimestres")}},
        {7, "110", primero, {Linea("110", "falta el trimestre 2")}},
        // A model whose filing records no result cannot be told filed from not filed: the 340,
        // the 349, the annual summaries (whose writers record nothing), a census return.
        {4, "340", nunca, {}},
        {4, "349", nunca, {}},
        {7, "349", ninguno, {}},
        {10, "036", nunca, {}},
        {7, "390", nunca, {}},
        {10, "425", ninguno, {}},
        {1, "390", nunca, {}},
        {1, "425", primero, {}},
        {1, "180", nunca, {}},
        // Months without filing.
        {2, "303", nunca, {}},
        {12, "303", ninguno, {}},
        {3, "390", nunca, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 en el mes %2")
                         .arg(QString::fromLatin1(c.modelo))
                         .arg(c.mes)
                         .toStdString());
        EXPECT_EQ(AvisosModelo(QString::fromLatin1(c.modelo), c.grabados, c.mes), c.lineas);
    }
}

// A code that would change any statement it were pasted into.
const QString kCodigo = QStringLiteral("'or''='");
const QString kOtro = QStringLiteral("B1");

// The databases of an installation, with the taxpayers' models and their filing history.
class AvisosBD : public ::testing::Test {
protected:
    AvisosBD() {
        instalacion_.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        instalacion_.contribuyente();
        Servicios() = ServiciosMantenimiento();
        LsFav().limpiar();
    }
    ~AvisosBD() override {
        Servicios() = ServiciosMantenimiento();
        LsFav().limpiar();
    }

    static void Modelos(const QString& codigo, const QStringList& modelos) {
        for (const QString& modelo : modelos)
            DbGeneral.execute(QStringLiteral("INSERT INTO Avisos (Codigo, Modelo) VALUES (?, ?)"),
                              {codigo, modelo});
    }
    static void Historico(const QString& codigo, const QString& modelo,
                          const QVariantList& trimestres) {
        DbGeneral.execute(
            QStringLiteral("INSERT INTO Historico (Codigo, Modelo, Trimestre1, Trimestre2, "
                           "Trimestre3, Trimestre4) VALUES (?, ?, ?, ?, ?, ?)"),
            QVariantList{codigo, modelo} + trimestres);
    }

    static QStringList Lineas(const QListWidget& lista) {
        QStringList lineas;
        for (int i = 0; i < lista.count(); ++i)
            lineas << lista.item(i)->text();
        return lineas;
    }

    InstalacionPrueba instalacion_;
    InformadorGrabador informador_;
    Dialogos::Guion guion_;
};

TEST_F(AvisosBD, PorMes) {
    // Written out of order: the notices follow the models' order.
    // The models window keeps the 111 as "110".
    Modelos(kCodigo, {QStringLiteral("303"), QStringLiteral("390"), QStringLiteral("115"),
                      QStringLiteral("110"), QStringLiteral("130"), QStringLiteral("340")});
    Historico(kCodigo, QStringLiteral("303"), {99999, 0, 0, 0});
    Historico(kCodigo, QStringLiteral("130"), {125.5, -3, 0, 0});
    // The 111's first quarter as earlier versions recorded it ("111"), its second as the writer
    // records it now: both count. A quarter with nothing stored has no result either.
    Historico(kCodigo, QStringLiteral("111"), {10, QVariant(), 0, 0});
    Historico(kCodigo, QStringLiteral("110"), {0, 7, QVariant(), 0});
    Historico(kCodigo, QStringLiteral("390"), {0, 0, 0, 0});
    // Another taxpayer's rows, and this taxpayer's history of a model no longer filed.
    Modelos(kOtro, {QStringLiteral("349"), QStringLiteral("180")});
    Historico(kOtro, QStringLiteral("115"), {1, 1, 1, 1});
    Historico(kCodigo, QStringLiteral("349"), {0, 0, 0, 0});

    struct Caso {
        QDate dia;
        QStringList lineas; // empty: the list stays hidden
    };
    const Caso casos[] = {
        // The 340 and the 390 record nothing when filed: never noticed.
        {QDate(2016, 10, 3),
         {Linea("110", "falta el trimestre 3"), Linea("115", "faltan todos los trimestres"),
          Linea("130", "falta el trimestre 3"), Linea("303", "falta el trimestre 3"),
          Linea("303", "falta el trimestre 2")}},
        {QDate(2016, 7, 20),
         {Linea("115", "faltan todos los trimestres"), Linea("303", "falta el trimestre 2")}},
        {QDate(2017, 1, 30),
         {Linea("110", "falta el trimestre 4"), Linea("110", "falta el trimestre 3"),
          Linea("115", "faltan todos los trimestres"), Linea("130", "falta el trimestre 4"),
          Linea("130", "falta el trimestre 3"), Linea("303", "falta el trimestre 4"),
          Linea("303", "falta el trimestre 3"), Linea("303", "falta el trimestre 2")}},
        {QDate(2016, 2, 15), {}},
        {QDate(2016, 11, 2), {}},
    };
    QListWidget lista;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dia.toString(Qt::ISODate).toStdString());
        const RelojFijo reloj(QDateTime(c.dia, QTime(9, 0)));
        lista.show();
        AvisosMostrar(kCodigo, &lista);
        EXPECT_EQ(lista.isVisible(), !c.lineas.isEmpty());
        if (!c.lineas.isEmpty()) {
            EXPECT_EQ(Lineas(lista), c.lineas);
            EXPECT_EQ(lista.currentRow(), 0);
        }
    }
    EXPECT_TRUE(informador_.llamadas.isEmpty());
}

TEST_F(AvisosBD, SinModelosLaListaNoSeMuestra) {
    Modelos(kOtro, {QStringLiteral("303")});
    const RelojFijo reloj(QDateTime(QDate(2016, 4, 5), QTime(9, 0)));
    QListWidget lista;
    lista.show();
    AvisosMostrar(QStringLiteral("A1"), &lista);
    EXPECT_FALSE(lista.isVisible());
    EXPECT_EQ(lista.count(), 0);
    AvisosMostrar(kOtro, &lista);
    EXPECT_TRUE(lista.isVisible());
}

// A step that fails is reported as the notices' own: a retry runs the step again, any other
// answer leaves the list hidden.
TEST_F(AvisosBD, ErroresSeInforman) {
    Modelos(kCodigo, {QStringLiteral("303"), QStringLiteral("130")});
    const RelojFijo reloj(QDateTime(QDate(2016, 4, 5), QTime(9, 0)));
    QListWidget lista;

    RsHistorico.close();
    informador_.responder = [](const InformadorGrabador::Llamada&) {
        RsHistorico = DbGeneral.openRecordset(QStringLiteral("Historico"), TipoRecordset::Tabla);
        RsHistorico.setIndex(QStringLiteral("Principal"));
        return RespuestaError::Reintentar;
    };
    AvisosMostrar(kCodigo, &lista);
    ASSERT_EQ(informador_.llamadas.size(), 1);
    EXPECT_EQ(informador_.llamadas[0].procedimiento, QStringLiteral("AvisosMostrar()"));
    EXPECT_TRUE(informador_.llamadas[0].contexto.isEmpty());
    EXPECT_TRUE(lista.isVisible());
    EXPECT_EQ(Lineas(lista), (QStringList{Linea("130", "faltan todos los trimestres"),
                                          Linea("303", "faltan todos los trimestres")}));

    informador_.responder = nullptr;
    RsHistorico.close();
    AvisosMostrar(kCodigo, &lista);
    EXPECT_FALSE(lista.isVisible());
    EXPECT_EQ(informador_.llamadas.size(), 2);

    lista.show();
    DbGeneral.execute(QStringLiteral("DROP TABLE Avisos"));
    AvisosMostrar(kCodigo, &lista);
    EXPECT_FALSE(lista.isVisible());
    EXPECT_EQ(informador_.llamadas.size(), 3);
}

// The taxpayer window with its notices list: presenting a taxpayer fills it through the
// installed service.
class VentanaConAvisos : public VentanaFichero {
public:
    explicit VentanaConAvisos(const QString& codigo)
        : VentanaFichero(QStringLiteral("EntradaDatos"), QStringLiteral("Entrada de datos"), -1,
                         codigo),
          avisos_(new QListWidget(this)) {}
    QListWidget* LsAvisos() const override { return avisos_; }

private:
    QListWidget* avisos_;
};

TEST_F(AvisosBD, VentanaDelContribuyente) {
    InstalarFavoritosAvisos();
    DbGeneral.execute(QStringLiteral("INSERT INTO Contribuyentes (Codigo) VALUES (?)"), {kCodigo});
    Modelos(kCodigo, {QStringLiteral("111")});
    const RelojFijo reloj(QDateTime(QDate(2016, 7, 1), QTime(9, 0)));
    VentanaConAvisos v(kCodigo);
    v.show();
    ASSERT_TRUE(v.abrir());
    EXPECT_EQ(v.Cmp(0)->text(), kCodigo);
    ASSERT_TRUE(v.LsAvisos()->isVisible());
    EXPECT_EQ(Lineas(*v.LsAvisos()), QStringList{Linea("111", "faltan todos los trimestres")});
    v.descargar();
}

// The favourites tab of a master-file window pops the main window's favourites menu up; its
// items run the options of the main window.
TEST_F(AvisosBD, PestanaDeFavoritos) {
    InstalarFavoritosAvisos();
    QList<Apertura> abiertas;
    Opciones::FijarNoDisponible([&](const Apertura& a) { abiertas.append(a); });
    // The form window is there: its options are kept among the favourites.
    Opciones::Registrar(QStringLiteral("ImpresosPan"),
                        [&](const Apertura& a) { abiertas.append(a); });
    Principal principal;
    AnadirFavorito(26);
    AnadirFavorito(9);
    DbDatos.execute(
        QStringLiteral("INSERT INTO Representantes (Codigo, Nif, Apellido1, Clase) "
                       "VALUES (?, ?, ?, ?)"),
        {kCodigo, QStringLiteral("A1"), QStringLiteral("Uno"), QStringLiteral("1-Presentador")});

    VentanaFichero v(QStringLiteral("Representantes"), QStringLiteral("Representantes"), 8,
                     kCodigo);
    // The record windows are modal: the main window's menu still answers over them.
    v.setWindowModality(Qt::ApplicationModal);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    ASSERT_TRUE(v.abrir());
    QMenu* menu = principal.Mn(110);
    QTest::mouseClick(v.LbMnt(11), Qt::LeftButton);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_TRUE(v.isVisible()); // the window stays where it is
    QStringList titulos;
    for (QAction* item : menu->actions())
        if (item->isVisible()) titulos << item->text();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Modelo 111"), QStringLiteral("Modelo 303")}));

    QAction* segundo = menu->actions().at(1);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(segundo).center());
    EXPECT_FALSE(menu->isVisible());
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas[0], Apertura(QStringLiteral("ImpresosPan"), QStringLiteral("T303"),
                                    QStringLiteral("26")));
    v.descargar();
}

} // namespace
