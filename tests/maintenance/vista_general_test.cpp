#include "maintenance/vista_general.h"

#include "core/propiedades_control.h"
#include "platform/shell/documentos.h"
#include "selecciones_prueba.h"

#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace pruebas_vista_general {

using Dialogos::Respuesta;

// Columns of the grid: code, NIF, name, then one per table of the view.
int Columna(const char* cabecera) {
    for (int i = 0; i < kTablasVista; ++i) {
        if (QString::fromUtf8(kTablaVista[size_t(i)].cabecera) == QString::fromUtf8(cabecera))
            return 3 + i;
    }
    return -1;
}

class Vista : public SeleccionesPrueba {
protected:
    Vista() {
        Anadir({"B2", "33333333P", "ZAPATA", "RUIZ", "EVA", 1, "No", "No"});
        Anadir({"A1", "22222222J", "GARCIA", "LOPEZ", "ANA", 1, "No", "No"});
        Anadir({"O1", "11111111H", "O'BRIEN", "KELLY", "SEAN", 1, "No", "No"});
        Anadir({"C3", "00000000T", "AAA", "OTRO", "PROGRAMA", 0, "No", "No"});
        Filas(QStringLiteral("Socios"), QStringLiteral("A1"), 2);
        Filas(QStringLiteral("Socios"), QStringLiteral("C3"), 1);
        Filas(QStringLiteral("Conceptos"), QStringLiteral("A1"), 1);
        Filas(QStringLiteral("IGIC"), QStringLiteral("A1"), 3);
        Filas(QStringLiteral("Representantes"), QStringLiteral("b2"), 1);
        Filas(QStringLiteral("Perceptores190"), QStringLiteral("O1"), 4);
        Filas(QStringLiteral("Datos 214"), QStringLiteral("B2"), 1);
    }

    std::unique_ptr<VistaGeneral> Abrir(const QString& codigo = QString()) {
        auto v = std::make_unique<VistaGeneral>(&destino);
        PonerTag(v.get(), codigo);
        v->show();
        v->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(v.get()));
        return v;
    }

    static QString Celda(const VistaGeneral& v, int fila, int columna) {
        return v.Dg()->model()->index(fila, columna).data().toString();
    }
    static QStringList Columna0(const VistaGeneral& v) {
        QStringList codigos;
        for (int f = 0; f < v.Dg()->model()->rowCount(); ++f)
            codigos.append(Celda(v, f, 0));
        return codigos;
    }
    static void Ir(VistaGeneral& v, int fila, int columna) {
        v.Dg()->setCurrentIndex(v.Dg()->model()->index(fila, columna));
    }
    static void Tecla(VistaGeneral& v, Qt::Key tecla, Qt::KeyboardModifiers estado = {}) {
        QTest::keyClick(v.Dg(), tecla, estado);
    }

    QObject destino;
};

// The counts of each table per taxpayer of this program, an empty cell where there is none.
TEST_F(Vista, CuentaLosRegistrosDeCadaTabla) {
    auto v = Abrir();
    EXPECT_EQ(Columna0(*v), (QStringList{QStringLiteral("A1"), QStringLiteral("B2"),
                                         QStringLiteral("O1")}));
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Vista General (ordenado por Código)"));
    struct Caso {
        int fila;
        const char* cabecera;
        const char* cuenta;
    };
    const Caso casos[] = {
        {0, "Socios", "2"},          {1, "Socios", ""},
        {0, "Conceptos", "1"},       {0, "I.G.I.C.", "3"},
        {1, "Representantes", "1"},  {2, "Perceptores 190", "4"},
        {1, "No Residentes", "1"},   {0, "Bienes Inversión", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.cabecera) + " " + std::to_string(c.fila));
        EXPECT_EQ(Celda(*v, c.fila, Columna(c.cabecera)), QString::fromUtf8(c.cuenta));
    }
    EXPECT_EQ(Celda(*v, 0, 2), QStringLiteral("GARCIA LOPEZ, ANA"));
}

// A count cell shows its overlay and the status lines; a code cell hides it.
TEST_F(Vista, LineasDeEstadoYRecuadro) {
    auto v = Abrir(QStringLiteral("A1"));
    Ir(*v, 0, Columna("Socios"));
    EXPECT_EQ(v->LbMsg(0)->text(), QStringLiteral(" Return para ir a Socios"));
    EXPECT_EQ(v->LbMsg(1)->text(),
              QStringLiteral(" Hay 2 registro(s) de Socios (pulse F4 para verlos ...)"));
    EXPECT_TRUE(v->TxDg()->isVisible());
    EXPECT_EQ(v->TxDg()->text(), QStringLiteral("2"));
    EXPECT_FALSE(v->TxDg()->hasFocus());
    Ir(*v, 1, Columna("Socios"));
    EXPECT_TRUE(v->LbMsg(1)->text().isEmpty());
    EXPECT_FALSE(v->TxDg()->isVisible());
    Ir(*v, 1, 1);
    EXPECT_EQ(v->LbMsg(0)->text(),
              QStringLiteral(" Return o Doble-Click para seleccionar el código"));
}

// Enter answers the folder of the column (or "E"), the code and 0; F4 answers the record chosen
// in the folder's browse.
TEST_F(Vista, RespondeCarpetaCodigoYContador) {
    struct Caso {
        int fila;
        int columna;
        Qt::Key tecla;
        const char* respuestaBrw;
        const char* respuesta;
        const char* brw; // browse asked for, empty for none
    };
    const Caso casos[] = {
        {0, 0, Qt::Key_Return, "", "E,A1,0", ""},
        {2, 2, Qt::Key_Return, "", "E,O1,0", ""},
        {1, Columna("Representantes"), Qt::Key_Return, "", "8,B2,0", ""},
        {1, Columna("No Residentes"), Qt::Key_Return, "", "E,B2,0", ""},
        {0, Columna("I.G.I.C."), Qt::Key_F4, "17", "9,A1,17", "ActividadesIGIC"},
        {0, Columna("Socios"), Qt::Key_F4, "5", "0,A1,5", "Socios"},
        {0, Columna("Socios"), Qt::Key_F4, "", "", "Socios"},
        {0, Columna("Conceptos"), Qt::Key_F4, "1", "", ""},
        {1, Columna("No Residentes"), Qt::Key_F4, "1", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.fila) + " " + std::to_string(c.columna));
        PonerTag(&destino, QString());
        peticiones.clear();
        respuestaBrw = QString::fromLatin1(c.respuestaBrw);
        auto v = Abrir();
        Ir(*v, c.fila, c.columna);
        Tecla(*v, c.tecla);
        EXPECT_EQ(Tag(&destino), QString::fromLatin1(c.respuesta));
        EXPECT_EQ(v->isVisible(), Tag(&destino).isEmpty());
        if (*c.brw) {
            ASSERT_EQ(peticiones.size(), 1);
            EXPECT_EQ(peticiones.first().nombre, QString::fromLatin1(c.brw));
            EXPECT_EQ(peticiones.first().codigo, Celda(*v, c.fila, 0));
        } else {
            EXPECT_TRUE(peticiones.isEmpty());
        }
    }
}

TEST_F(Vista, AbreEnElCodigoDelQueLlama) {
    struct Caso {
        const char* codigo;
        int fila;
    };
    for (const Caso& c : {Caso{"B", 1}, Caso{"b2", 1}, Caso{"Z", 2}, Caso{"", 0}}) {
        SCOPED_TRACE(c.codigo);
        auto v = Abrir(QString::fromLatin1(c.codigo));
        EXPECT_EQ(v->Dg()->currentIndex().row(), c.fila);
    }
}

// Sorting by the name column orders by the first surname; finding follows the sorted column, and
// a typed value is only compared, never part of a statement.
TEST_F(Vista, OrdenaYBuscaPorLaColumna) {
    auto v = Abrir();
    v->Dg()->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(Columna0(*v), (QStringList{QStringLiteral("A1"), QStringLiteral("O1"),
                                         QStringLiteral("B2")}));
    EXPECT_EQ(v->windowTitle(),
              QStringLiteral("Vista General (ordenado por Razón Social / Apellidos y Nombre)"));
    EXPECT_EQ(v->ImBuscar()->toolTip(),
              QStringLiteral(" Buscar registro por  'Razón Social / Apellidos y Nombre' "));
    struct Caso {
        int orden;
        const char* valor;
        const char* codigo;
        int columna;
    };
    const Caso casos[] = {
        {2, "o'brien", "O1", 2},   {2, "h", "O1", 2},        {2, "zz", "B2", 2},
        {1, "2", "A1", 1},         {1, "3' OR '1'='1", "B2", 1}, {1, "4", "B2", 1},
        {0, "a", "A1", 0},         {0, "B", "B2", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        v->Ordenar(c.orden);
        Ir(*v, 0, 0);
        // The question names the column of the order: Código, NIF, then the name.
        const char* const cabeceras[] = {"Código", "NIF", "Razón Social / Apellidos y Nombre"};
        guion.responderTexto(QString::fromUtf8(c.valor),
                             QStringLiteral(" Buscar registro por  '") +
                                 QString::fromUtf8(cabeceras[c.orden]) +
                                 QStringLiteral("' \r\r\rIntroducir el valor a buscar:"),
                             {.titulo = QStringLiteral("Buscar un registro ...")});
        v->ImBuscar()->click();
        EXPECT_EQ(Celda(*v, v->Dg()->currentIndex().row(), 0), QString::fromLatin1(c.codigo));
        EXPECT_EQ(v->Dg()->currentIndex().column(), c.columna);
    }
    EXPECT_TRUE(guion.agotado());
    v->Ordenar(1);
    EXPECT_EQ(Columna0(*v), (QStringList{QStringLiteral("O1"), QStringLiteral("A1"),
                                         QStringLiteral("B2")}));
    EXPECT_EQ(Celda(*v, 0, 1), QStringLiteral("11111111H"));
    // A blank answer finds nothing and moves nothing.
    Ir(*v, 1, 3);
    guion.responderTexto(QStringLiteral("   "));
    v->ImBuscar()->click();
    EXPECT_EQ(v->Dg()->currentIndex(), v->Dg()->model()->index(1, 3));
}

TEST_F(Vista, NoOrdenaPorLasCuentas) {
    auto v = Abrir();
    v->Dg()->horizontalHeader()->sectionClicked(Columna("Socios"));
    EXPECT_EQ(guion.textos(), QStringList{QStringLiteral("No se permite ordenar por esta columna.")});
    EXPECT_EQ(v->orden(), 0);
}

TEST_F(Vista, TeclasDeLaRejilla) {
    auto v = Abrir();
    Ir(*v, 1, 4);
    Tecla(*v, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(v->Dg()->currentIndex().row(), 2);
    Tecla(*v, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(v->Dg()->currentIndex().row(), 0);
    v->Dg()->doubleClicked(v->Dg()->currentIndex());
    EXPECT_EQ(Tag(&destino), QStringLiteral("1,A1,0"));
    auto otra = Abrir();
    PonerTag(&destino, QString());
    Tecla(*otra, Qt::Key_Escape);
    EXPECT_FALSE(otra->isVisible());
    EXPECT_TRUE(Tag(&destino).isEmpty());
}

// The grid goes to a workbook with its rows; the view keeps its status line.
TEST_F(Vista, ExportaLaRejilla) {
    Documentos::FijarProgramaApertura(QStringLiteral("/bin/true"));
    auto v = Abrir();
    Ir(*v, 2, 0);
    const QString estado = v->LbMsg(0)->text();
    const QString libro = v->ExportarExcel();
    Documentos::FijarProgramaApertura(QString());
    EXPECT_TRUE(QFileInfo::exists(libro)) << libro.toStdString();
    EXPECT_EQ(v->LbMsg(0)->text(), estado);
    EXPECT_EQ(v->Dg()->currentIndex().row(), 0);
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

} // namespace pruebas_vista_general
