#include "maintenance/brw_mnt.h"

#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "maintenance/brw_llamada.h"
#include "maintenance/definiciones_brw.h"
#include "platform/db/constantes_dao.h"
#include "platform/shell/documentos.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QToolButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A code that would change any statement it were pasted into.
const QString kCodigo = QStringLiteral("'or''='");
const QString kOtro = QStringLiteral("B1");

class BrwPrueba : public ::testing::Test {
protected:
    BrwPrueba() {
        instalacion.sembrar();
        {
            // The legal epigraph tables come empty with the test installation.
            BaseDatos legal = Espacio().openDatabase(RutaLegal(), false, false, ConectarConClave());
            for (const auto& [tipo, epigrafe, texto] :
                 QList<std::tuple<QString, QString, QString>>{
                     {"A", "100", "Agricola"}, {"E", "200", "Comercio"}, {"E", "500", "Obras"},
                     {"E", "700", "Hosteleria"}, {"P", "300", "Profesional"}})
                legal.execute(QStringLiteral("INSERT INTO IGIC (Moneda, Registro, Tipo, Epigrafe, "
                                             "Descripcion) VALUES ('E', 'I', ?, ?, ?)"),
                              {tipo, epigrafe, texto});
            legal.close();
        }
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        ValorBrw = QVariant();
    }
    ~BrwPrueba() override {
        ValorBrw = QVariant();
        CerrarBDs();
    }

    static void Contribuyente(const QString& codigo, const QString& apellido, int apl1 = 1) {
        DbGeneral.execute(QStringLiteral("INSERT INTO Contribuyentes (Codigo, Nif, Apellido1, Apl1, "
                                         "Apl2) VALUES (?, ?, ?, ?, 0)"),
                          {codigo, QString(codigo + u'N'), apellido, apl1});
    }
    static long Cliente(const QString& codigo, const QString& nif, const QString& nombre) {
        DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre) "
                                       "VALUES (?, ?, ?)"),
                        {codigo, nif, nombre});
        Recordset rs = DbDatos.openRecordset(QStringLiteral("SELECT Max(Contador) FROM "
                                                            "ClientesProveedores"),
                                             TipoRecordset::Snapshot);
        return rs.value(0).toInt();
    }

    // Runs the browse; accion acts on the window once it shows (nothing: Enter). The fields
    // answered, shown here joined by "|".
    QString Llamar(const PeticionBrw& peticion, std::function<void(BrwMnt&)> accion = {}) {
        QTimer temporizador;
        temporizador.setSingleShot(true);
        mostrada = false;
        QObject::connect(&temporizador, &QTimer::timeout, [&] {
            auto* v = dynamic_cast<BrwMnt*>(QApplication::activeModalWidget());
            if (!v)
                return;
            mostrada = true;
            filaAbierta = v->filaActual();
            filasMostradas = v->filasMostradas();
            if (accion)
                accion(*v);
            else
                QTest::keyClick(v->DbGrid(), Qt::Key_Return);
            if (v->isVisible())
                v->reject();
        });
        temporizador.start(0);
        return BrwLlamada(peticion).campos.join(u'|');
    }

    // The browse shown without a modal loop, for driving its controls.
    std::unique_ptr<BrwMnt> Mostrar(const QString& nombre, const QString& codigo = kCodigo) {
        const DefinicionBrw d = *DefinicionDeBrw(nombre);
        auto v = std::make_unique<BrwMnt>();
        v->ponerNombre(nombre);
        v->ponerColumnas(d.columnas);
        v->ponerOrigen(d.base == BaseBrw::General ? DbGeneral
                       : d.base == BaseBrw::Legal ? DbLegal
                                                  : DbDatos,
                       d.origen, d.porCodigo ? QVariantList{codigo} : QVariantList());
        v->setWindowTitle(d.titulo);
        v->dimensionar();
        v->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(v.get()));
        return v;
    }

    static QString Celda(BrwMnt& v, int columna) {
        return v.modelo().texto(static_cast<int>(v.filaActual()), columna);
    }

    static void ClicCabecera(BrwMnt& v, int columna) {
        QHeaderView* h = v.DbGrid()->horizontalHeader();
        const int x = h->sectionViewportPosition(columna) + h->sectionSize(columna) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
    }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    Dialogos::Guion guion;
    bool mostrada = false;
    long filaAbierta = -1;
    int filasMostradas = 0;
};

TEST_F(BrwPrueba, AbreEnElContribuyenteDelCodigoOEnElUltimo) {
    Contribuyente(QStringLiteral("A10"), QStringLiteral("Uno"));
    Contribuyente(QStringLiteral("B20"), QStringLiteral("Dos"));
    Contribuyente(QStringLiteral("C30"), QStringLiteral("Tres"));
    Contribuyente(QStringLiteral("C35"), QStringLiteral("De otro programa"), 0);
    const struct {
        QString codigo;
        QString respuesta;
    } casos[] = {{"", "A10"}, {"b", "B20"}, {"B21", "C30"}, {"ZZZ", "C30"}, {"C30", "C30"}};
    for (const auto& c : casos) {
        PeticionBrw p;
        p.nombre = QStringLiteral("EntradaDatos");
        p.codigo = c.codigo;
        EXPECT_EQ(Llamar(p), c.respuesta) << c.codigo.toStdString();
        EXPECT_TRUE(ValorBrw.toString().isEmpty());
    }
    PeticionBrw todos;
    todos.nombre = QStringLiteral("EntradaDatosT");
    todos.codigo = QStringLiteral("C31");
    EXPECT_EQ(Llamar(todos), QStringLiteral("C35"));
}

TEST_F(BrwPrueba, LasFilasDelContribuyenteSinQueSuCodigoCambieElFiltro) {
    const long uno = Cliente(kCodigo, QStringLiteral("B2"), QStringLiteral("Beta"));
    Cliente(kCodigo, QStringLiteral("A1"), QStringLiteral("Alfa"));
    Cliente(kOtro, QStringLiteral("0"), QStringLiteral("Otro"));
    PeticionBrw p;
    p.nombre = QStringLiteral("CliPro");
    p.codigo = kCodigo;
    long filas = 0;
    EXPECT_EQ(Llamar(p,
                     [&](BrwMnt& v) {
                         filas = v.modelo().rowCount();
                         QTest::keyClick(v.DbGrid(), Qt::Key_End);
                         QTest::keyClick(v.DbGrid(), Qt::Key_Return);
                     }),
              QString::number(uno));
    EXPECT_EQ(filas, 2);
    EXPECT_EQ(filaAbierta, 0);
}

TEST_F(BrwPrueba, RespuestaSegunElNombreDelBrw) {
    const long uno = Cliente(kCodigo, QStringLiteral("A1"), QStringLiteral("Alfa"));
    DbDatos.execute(QStringLiteral("INSERT INTO Socios (Codigo, Nif, Apellido1) VALUES (?, ?, ?)"),
                    {kCodigo, QStringLiteral("11111111H"), QStringLiteral("Socio")});
    const struct {
        QString nombre;
        QString epigrafe;
        bool completa;
        QString respuesta;
    } casos[] = {
        {"CliPro", "", false, QString::number(uno)},
        {"CliProMov", "", false, QString("A1|" + QString::number(uno))},
        {"Socios1", "", false, "11111111H"},
        {"IGIC", "450", false, "500"},
        {"IGIC", "450", true, "I|E|500"},
        // The whole key is only for the legal epigraph browses.
        {"CliPro", "", true, QString::number(uno)},
    };
    for (const auto& c : casos) {
        PeticionBrw p;
        p.nombre = c.nombre;
        p.codigo = kCodigo;
        p.epigrafe = c.epigrafe;
        p.claveCompleta = c.completa;
        EXPECT_EQ(Llamar(p), c.respuesta) << c.nombre.toStdString();
    }
}

TEST_F(BrwPrueba, AperturaDeLosEpigrafesLegales) {
    PeticionBrw p;
    p.nombre = QStringLiteral("IGIC");
    p.epigrafe = QStringLiteral("250");
    // Rows by register, type and epigraph: A100, E200, E500, E700, P300; the first at 250 or
    // more in that order is E500, ahead of P300.
    EXPECT_EQ(Llamar(p), QStringLiteral("500"));
    p.epigrafe = QStringLiteral("999");
    EXPECT_EQ(Llamar(p), QStringLiteral("300")); // none: the last row
    EXPECT_EQ(filaAbierta, 4);
}

TEST_F(BrwPrueba, DobleClicResponde_EscNoResponde) {
    const long uno = Cliente(kCodigo, QStringLiteral("A1"), QStringLiteral("Alfa"));
    PeticionBrw p;
    p.nombre = QStringLiteral("CliPro");
    p.codigo = kCodigo;
    EXPECT_EQ(Llamar(p,
                     [](BrwMnt& v) {
                         QTableView* g = v.DbGrid();
                         const QRect r = g->visualRect(g->model()->index(0, 1));
                         QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
                         QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
                     }),
              QString::number(uno));
    for (const bool enTexto : {false, true}) {
        EXPECT_EQ(Llamar(p,
                         [&](BrwMnt& v) {
                             QWidget* w = enTexto ? static_cast<QWidget*>(v.Text1()) : v.DbGrid();
                             QTest::keyClick(w, Qt::Key_Escape);
                         }),
                  QString());
        EXPECT_TRUE(mostrada);
        EXPECT_FALSE(ValorBrw.isValid());
    }
    // A cancelled browse of the whole key leaves nothing behind.
    p.nombre = QStringLiteral("IGIC");
    p.claveCompleta = true;
    EXPECT_EQ(Llamar(p, [](BrwMnt& v) { QTest::keyClick(v.Text1(), Qt::Key_Escape); }), QString());
    EXPECT_FALSE(ValorBrw.isValid());
    // Enter in the search box answers the current row.
    p.nombre = QStringLiteral("CliPro");
    EXPECT_EQ(Llamar(p, [](BrwMnt& v) { QTest::keyClick(v.Text1(), Qt::Key_Return); }),
              QString::number(uno));
}

TEST_F(BrwPrueba, DeCincoAVeintitresFilas) {
    const int base = 550 + 60;
    int hay = 0;
    for (const int filas : {1, 7, 40}) {
        for (; hay < filas; ++hay)
            Cliente(kCodigo, QStringLiteral("N%1").arg(hay, 3, 10, QChar(u'0')), QString());
        auto v = Mostrar(QStringLiteral("CliPro"));
        const int esperadas = qBound(5, filas, 23);
        EXPECT_EQ(v->filasMostradas(), esperadas);
        EXPECT_EQ(v->DbGrid()->height(), TwipsAPixeles(base + 240 * esperadas));
        // Every shown row fits in the grid.
        const int alto = v->DbGrid()->viewport()->height();
        EXPECT_GE(alto, v->DbGrid()->rowHeight(0) * esperadas);
    }
}

TEST_F(BrwPrueba, SinFilasOSinDefinicionAvisaYNoResponde) {
    PeticionBrw p;
    p.nombre = QStringLiteral("CliPro");
    p.codigo = kCodigo;
    ValorBrw = QStringLiteral("anterior");
    EXPECT_EQ(Llamar(p), QString());
    EXPECT_FALSE(mostrada);
    p.nombre = QStringLiteral("Inventado");
    EXPECT_EQ(Llamar(p), QString());
    ASSERT_EQ(guion.mostrados().size(), 2);
    EXPECT_EQ(guion.mostrados()[0].texto, QStringLiteral("No existe información a presentar."));
    EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Buscar"));
    EXPECT_EQ(guion.mostrados()[1].texto, QStringLiteral("Inventado no tiene definido el Brw"));
    // Without the window shown the answer variable is left as it was.
    EXPECT_EQ(ValorBrw.toString(), QStringLiteral("anterior"));
}

TEST_F(BrwPrueba, OrdenPorCabeceraYBusquedaTecleada) {
    Cliente(kCodigo, QStringLiteral("C3"), QStringLiteral("O'BRIEN"));
    Cliente(kCodigo, QStringLiteral("A1"), QStringLiteral("Zapata"));
    Cliente(kCodigo, QStringLiteral("B2"), QStringLiteral("Alonso"));
    Cliente(kCodigo, QStringLiteral("D4"), QStringLiteral("Peña"));
    Cliente(kCodigo, QStringLiteral("E5"), QStringLiteral("Núñez"));
    auto v = Mostrar(QStringLiteral("CliPro"));
    EXPECT_EQ(Celda(*v, 0), QStringLiteral("A1"));
    EXPECT_EQ(v->DtBrw()->text(), QString(QStringLiteral("NIF ") + QString(100, u'.')));

    // The first click on the first column reverses it; another column keeps the direction.
    ClicCabecera(*v, 0);
    EXPECT_EQ(Celda(*v, 0), QStringLiteral("E5"));
    ClicCabecera(*v, 1);
    EXPECT_EQ(Celda(*v, 1), QStringLiteral("Zapata"));
    EXPECT_EQ(v->Text1()->toolTip(), QStringLiteral(" Buscar un valor por Nombre o Razón Social "));
    // Descending: B finds the last row of B or more, the one nearest B from above.
    v->Text1()->setFocus();
    EXPECT_TRUE(v->Text1()->text().isEmpty()); // the hint goes when the box is entered
    QTest::keyClicks(v->Text1(), QStringLiteral("b"));
    EXPECT_EQ(Celda(*v, 1), QStringLiteral("Núñez"));
    ClicCabecera(*v, 1);
    EXPECT_EQ(Celda(*v, 1), QStringLiteral("Alonso"));

    const struct {
        QString tecleado;
        QString fila;
    } casos[] = {
        {"o'brien", "O'BRIEN"}, {"n", "Núñez"}, {"nz", "O'BRIEN"}, {"ñ", "O'BRIEN"},
        {"pen", "Peña"}, {"x' or '1'='1", "Zapata"}, {"zz", "Zapata"}, {"", "Alonso"},
    };
    for (const auto& c : casos) {
        v->Text1()->setText(c.tecleado);
        EXPECT_EQ(Celda(*v, 1), c.fila) << c.tecleado.toStdString();
        EXPECT_EQ(v->DbGrid()->currentIndex().column(), 1);
    }
    // Nothing past the last value: the row stays where it was.
    v->situar(2);
    v->Text1()->setText(QStringLiteral("zzz"));
    EXPECT_EQ(v->filaActual(), 2);
}

TEST_F(BrwPrueba, FechasYColumnasCalculadas) {
    const auto Bien = [](const QString& descripcion, const QDate& compra) {
        DbDatos.execute(QStringLiteral("INSERT INTO [Bienes Inversion] (Codigo, Descripcion, "
                                       "FechaCompra) VALUES (?, ?, ?)"),
                        {kCodigo, descripcion, compra});
    };
    Bien(QStringLiteral("Torno"), QDate(2016, 2, 10));
    Bien(QStringLiteral("Coche"), QDate(2016, 3, 1));
    Bien(QStringLiteral("Mesa"), QDate(2016, 5, 20));
    auto v = Mostrar(QStringLiteral("BInversion"));
    EXPECT_EQ(v->modelo().texto(0, 1), QStringLiteral("01-03-2016"));
    ClicCabecera(*v, 1); // another column keeps the opening direction: ascending
    EXPECT_EQ(Celda(*v, 0), QStringLiteral("Torno"));
    v->Text1()->setText(QStringLiteral("1/3/2016"));
    EXPECT_EQ(Celda(*v, 0), QStringLiteral("Coche"));
    v->Text1()->setText(QStringLiteral("no es fecha"));
    EXPECT_EQ(Celda(*v, 0), QStringLiteral("Coche"));
    v->Text1()->setText(QStringLiteral("2-3-2016"));
    EXPECT_EQ(Celda(*v, 0), QStringLiteral("Mesa"));

    Contribuyente(QStringLiteral("A10"), QStringLiteral("Uno"), 0);
    Contribuyente(QStringLiteral("B20"), QStringLiteral("Dos"), 1);
    auto t = Mostrar(QStringLiteral("EntradaDatosT"));
    EXPECT_EQ(t->modelo().texto(1, 5), QStringLiteral("×"));
    ClicCabecera(*t, 5);
    EXPECT_FALSE(t->Text1()->isEnabled());
    EXPECT_EQ(Celda(*t, 0), QStringLiteral("A10")); // ascending by Apl1
    ClicCabecera(*t, 2);
    EXPECT_TRUE(t->Text1()->isEnabled());
}

TEST_F(BrwPrueba, LaRuedaMueveUnaFilaPorMuesca) {
    for (int i = 0; i < 30; ++i)
        Cliente(kCodigo, QStringLiteral("N%1").arg(i, 2, 10, QChar(u'0')), QString());
    auto v = Mostrar(QStringLiteral("CliPro"));
    const auto Rueda = [&](QWidget* w, int grados) {
        QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, grados),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    };
    Rueda(v->DbGrid()->viewport(), -120); // towards the user: the next row
    EXPECT_EQ(v->filaActual(), 1);
    Rueda(v->Text1(), -360);
    EXPECT_EQ(v->filaActual(), 4);
    Rueda(v->DbGrid()->viewport(), 240);
    EXPECT_EQ(v->filaActual(), 2);
    Rueda(v->DbGrid()->viewport(), 1200); // stays on the first row
    EXPECT_EQ(v->filaActual(), 0);
    QTest::keyClick(v->DbGrid(), Qt::Key_End);
    Rueda(v->DbGrid()->viewport(), -120);
    EXPECT_EQ(v->filaActual(), 29);
}

TEST_F(BrwPrueba, ExportaLasFilasConSusValores) {
    Cliente(kCodigo, QStringLiteral("B2"), QStringLiteral("Peña"));
    DbDatos.execute(QStringLiteral("UPDATE ClientesProveedores SET VolumenCompras = ?"),
                    {QVariant::fromValue(Importe::desdeCentimos(123450))});
    Cliente(kCodigo, QStringLiteral("A1"), QStringLiteral("Alfa"));
    // A harmless program in place of the desktop's spreadsheet.
    const QString abridor = instalacion.dir.ruta(QStringLiteral("abridor"));
    {
        QFile f(abridor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    Documentos::FijarProgramaApertura(abridor);
    auto v = Mostrar(QStringLiteral("CliPro"));
    v->situar(1);
    EXPECT_EQ(v->modelo().texto(1, 3), QStringLiteral("1.234,50"));
    const QString libro = v->ExportarExcel();
    Documentos::FijarProgramaApertura(QString());
    ASSERT_FALSE(libro.isEmpty());
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), libro,
                                          QStringLiteral("xl/worksheets/sheet1.xml")});
    unzip.waitForFinished();
    const QByteArray hoja = unzip.readAllStandardOutput();
    QFile::remove(libro);
    EXPECT_TRUE(hoja.contains("<v>1234.5</v>")) << hoja.toStdString(); // an amount stays a number
    EXPECT_EQ(v->filaActual(), 0);
    // The hint comes back once the label has shown the progress.
    EXPECT_EQ(v->Lb(0)->text(),
              QStringLiteral(" Seleccione con el ratón la cabecera de una columna para ordenarla."));
    EXPECT_EQ(v->modelo().texto(1, 3), QStringLiteral("1.234,50"));
}

TEST_F(BrwPrueba, LeeSoloLasPaginasQueMuestra) {
    Espacio().beginTrans();
    for (int i = 0; i < 1500; ++i)
        Cliente(kCodigo, QStringLiteral("N%1").arg(i, 4, 10, QChar(u'0')), QString());
    Espacio().commitTrans();
    auto v = Mostrar(QStringLiteral("CliPro"));
    EXPECT_EQ(v->modelo().rowCount(), 1500);
    EXPECT_LE(v->modelo().paginasLeidas(), 2);
    QTest::keyClick(v->DbGrid(), Qt::Key_End);
    EXPECT_EQ(Celda(*v, 0), QStringLiteral("N1499"));
    EXPECT_LE(v->modelo().paginasLeidas(), 4);
}

} // namespace
