#include "maintenance/lista_consulta.h"

#include "apoyo/apoyo.h"
#include "core/globales.h"
#include "core/propiedades_control.h"
#include "maintenance/ayudas_mantenimiento.h"
#include "maintenance/tipo_admon.h"
#include "maintenance/tipo_de_via.h"
#include "maintenance/tipo_epigrafe.h"
#include "maintenance/tipo_muni.h"
#include "maintenance/tipo_pais.h"
#include "maintenance/tipo_prov.h"
#include "platform/text/cp1252.h"
#include "platform/ui/dialogos_guion.h"
#include "ventana_mantenimiento_base_prueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The lookup windows over a year folder of the test's own, or over the one the build laid out.
class ListaConsultaTest : public ::testing::Test {
protected:
    ListaConsultaTest() : pathAnterior_(PathAplicacion) { ResultadoTabla.clear(); }
    ~ListaConsultaTest() override {
        PathAplicacion = pathAnterior_;
        ResultadoTabla.clear();
    }

    void usarCarpetaConstruida() {
        PathAplicacion =
            QFileInfo(QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA)).absolutePath() + u'/';
    }
    void usarCarpetaPropia() {
        PathAplicacion = dir_.ruta();
        QDir().mkpath(CarpetaAnyo());
    }
    void escribir(const QString& fichero, const QStringList& lineas) {
        QFile f(CarpetaAnyo() + fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString& l : lineas)
            f.write(CodificarCp1252(l) + "\r\n");
    }
    static bool Activar(QDialog& ventana) {
        ventana.show();
        ventana.activateWindow();
        return QTest::qWaitForWindowActive(&ventana);
    }
    static QString Seleccionada(const ListaConsulta& v) {
        const QListWidgetItem* i = v.List1()->currentItem();
        return i && i->isSelected() ? i->text() : QString();
    }

    DirectorioPrueba dir_;
    Dialogos::Guion guion_;

private:
    QString pathAnterior_;
};

} // namespace

// The taxpayer's address from the municipality list: the opener's text is put in the search box,
// Enter finds the line and Enter on it answers; the opener copies the answer into its fields.
TEST_F(ListaConsultaTest, MunicipioElegidoLlegaALaDireccion) {
    usarCarpetaConstruida();
    VentanaPrueba entrada(QStringLiteral("EntradaDatos"), {{13, "A"}, {14, "A"}, {26, "A"}});
    ResultadoTabla = QStringLiteral("de antes");
    TipoMUNI lista;
    EXPECT_TRUE(ResultadoTabla.isEmpty());
    lista.setProperty("Parametros", QStringLiteral("  coruña, a "));
    ASSERT_TRUE(Activar(lista));
    EXPECT_EQ(lista.windowTitle(), QStringLiteral("Selecione la población"));
    EXPECT_EQ(lista.Cmp()->text(), QStringLiteral("coruña, a"));
    EXPECT_GT(lista.List1()->count(), 14000);

    QTest::keyClick(lista.Cmp(), Qt::Key_Return);
    EXPECT_EQ(Seleccionada(lista), QStringLiteral("15001 CORUÑA, A"));
    EXPECT_TRUE(lista.isVisible());
    QTest::keyClick(lista.List1(), Qt::Key_Return);
    EXPECT_FALSE(lista.isVisible());
    EXPECT_EQ(lista.result(), QDialog::Accepted);
    EXPECT_EQ(ResultadoTabla, QStringLiteral("15001;CORUÑA, A;CORUÑA, A;"));

    AsignarResultadoTabla(QStringLiteral("ENT"), ResultadoTabla);
    EXPECT_EQ(entrada.Cmp(26)->text(), QStringLiteral("15001"));
    EXPECT_EQ(entrada.Cmp(13)->text(), QStringLiteral("CORUÑA, A"));
    EXPECT_EQ(entrada.Cmp(14)->text(), QStringLiteral("CORUÑA, A"));
    EXPECT_TRUE(guion_.agotado());
}

// With Tag "IGIC" only the Canary Islands' municipalities are listed.
TEST_F(ListaConsultaTest, MunicipiosDeCanarias) {
    usarCarpetaConstruida();
    TipoMUNI lista;
    PonerTag(&lista, QStringLiteral("IGIC"));
    ASSERT_TRUE(Activar(lista));
    ASSERT_GT(lista.List1()->count(), 0);
    for (int i = 0; i < lista.List1()->count(); ++i) {
        const QString prefijo = lista.List1()->item(i)->text().left(2);
        // Two pairs of the source give a Canary municipality a postal code of another province.
        if (prefijo != u"35" && prefijo != u"38") {
            EXPECT_TRUE(lista.List1()->item(i)->text().startsWith(u"03660") ||
                        lista.List1()->item(i)->text().startsWith(u"34570"));
        }
    }
    const auto palmas = lista.List1()->findItems(QStringLiteral("35001 "), Qt::MatchStartsWith);
    ASSERT_FALSE(palmas.isEmpty());
    lista.List1()->scrollToItem(palmas[0]);
    const QPoint punto = lista.List1()->visualItemRect(palmas[0]).center();
    QTest::mouseClick(lista.List1()->viewport(), Qt::LeftButton, {}, punto);
    QTest::mouseDClick(lista.List1()->viewport(), Qt::LeftButton, {}, punto);
    EXPECT_FALSE(lista.isVisible());
    EXPECT_EQ(ResultadoTabla, QStringLiteral("35001;PALMAS DE GRAN CANARIA, LAS;PALMAS, LAS;"));
}

// Siguiente goes on after the chosen line; lines in small letters are never found; after the
// last match the notice comes and the match stays chosen. Esc answers nothing.
TEST_F(ListaConsultaTest, SiguienteYEsc) {
    usarCarpetaPropia();
    escribir(QStringLiteral("MUNICIPIOS.TAB"),
             {"28001 MADRID", "28100 ALCOBENDAS", "28002 madrid", "28003 MADRID"});
    escribir(QStringLiteral("PROVINCIAS.TAB"), {"01\tUNO"});
    TipoMUNI lista;
    ASSERT_TRUE(Activar(lista));
    lista.Cmp()->setFocus();
    QTest::keyClicks(lista.Cmp(), QStringLiteral("madrid"));
    QTest::keyClick(lista.Cmp(), Qt::Key_Return);
    EXPECT_EQ(Seleccionada(lista), QStringLiteral("28001 MADRID"));
    lista.CmSig()->click();
    EXPECT_EQ(Seleccionada(lista), QStringLiteral("28003 MADRID"));
    EXPECT_TRUE(guion_.textos().isEmpty());
    lista.CmSig()->click();
    EXPECT_EQ(guion_.textos(), QStringList({"El valor no se ha encontrado."}));
    EXPECT_EQ(guion_.mostrados().value(0).titulo, QStringLiteral("Información"));
    EXPECT_EQ(Seleccionada(lista), QStringLiteral("28003 MADRID"));

    // Back in the search box the search starts at the top again.
    lista.List1()->setFocus();
    lista.Cmp()->setFocus();
    EXPECT_EQ(Seleccionada(lista), QString());
    QTest::keyClick(lista.Cmp(), Qt::Key_Return);
    EXPECT_EQ(Seleccionada(lista), QStringLiteral("28001 MADRID"));

    QTest::keyClick(lista.List1(), Qt::Key_Escape);
    EXPECT_FALSE(lista.isVisible());
    EXPECT_EQ(lista.result(), QDialog::Rejected);
    EXPECT_TRUE(ResultadoTabla.isEmpty());
}

// A missing file is told with its path, and the empty list closes the window as it comes up; a
// missing province file still lists the municipalities.
TEST_F(ListaConsultaTest, FicheroQueFalta) {
    usarCarpetaPropia();
    {
        TipoPAIS paises;
        EXPECT_EQ(guion_.textos().value(0),
                  QStringLiteral("No se encuentra el fichero de Paises:\n\n") + CarpetaAnyo() +
                      QStringLiteral("PAISES.TXT\n\nIntente reinstalar la aplicación o contacte "
                                     "con Vub Informática."));
        paises.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !paises.isVisible(); }));
        EXPECT_EQ(paises.result(), QDialog::Rejected);
    }
    escribir(QStringLiteral("MUNICIPIOS.TAB"), {"08019 BARCELONA"});
    TipoMUNI municipios;
    EXPECT_EQ(municipios.List1()->count(), 1);
    EXPECT_TRUE(guion_.textos().value(1).startsWith(
        QStringLiteral("No se encuentra el fichero de Provincias:\n\n")));
    EXPECT_EQ(guion_.textos().size(), 2);
}

// The whole classification, by activity type: a lawyer finds 731 among the professional
// epigraphs, an artist the section-3 ones; a code of several sections (011 is in all three) has in
// each type's list that section's row only, and that row is the one answered. The Canary Islands'
// list shows the rows of every section apart.
TEST_F(ListaConsultaTest, EpigrafesDeCadaSeccion) {
    usarCarpetaConstruida();
    struct Caso {
        const char* tag;
        const char* tipo;   // Parametros: the activity type number
        const char* buscar; // typed in the search box; none: the line is picked by its code
        const char* linea;
        const char* epigrafe;
        const char* descripcion;
    };
    const Caso casos[] = {
        {"IVA", "2", "abogados", "731  ABOGADOS", "731", "ABOGADOS"},
        {"Directa", "4", "cantantes", "033  CANTANTES", "033", "CANTANTES"},
        {"Directa", "1", nullptr, "011  EXPLOTACIÓN EXTENSIVA DE GANADO BOVINO", "011",
         "EXPLOTACIÓN EXTENSIVA DE GANADO BOVINO"},
        {"IVA", "2", nullptr, "011  DOCTORES Y LICENCIADOS EN CIENCIAS BIOLÓGICAS", "011",
         "DOCTORES Y LICENCIADOS EN CIENCIAS BIOLÓGICAS"},
        {"IVA", "4", nullptr, "011  DIRECTORES DE CINE Y TEATRO", "011",
         "DIRECTORES DE CINE Y TEATRO"},
        // A module epigraph, under the code the legal tables know it by.
        {"Directa", "1", "tres tazas", "6721 DE TRES TAZAS", "6721", "DE TRES TAZAS"},
        {"IGIC", "", nullptr, "011     DOCTORES Y LICENCIADOS EN CIENCIAS BIOLÓGICAS", "011",
         "DOCTORES Y LICENCIADOS EN CIENCIAS BIOLÓGICAS"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.tipo + " " + c.linea);
        const QString ventana = QString::fromUtf8(c.tag);
        VentanaPrueba tarjeta(ventana, {{1, "A"}, {2, "A"}});
        TipoEPIGRAFE lista;
        PonerTag(&lista, ventana);
        lista.setProperty("Parametros", QString::fromUtf8(c.tipo));
        ASSERT_TRUE(Activar(lista));
        const QString linea = QString::fromUtf8(c.linea);
        if (c.buscar) {
            lista.Cmp()->setText(QString::fromUtf8(c.buscar));
            QTest::keyClick(lista.Cmp(), Qt::Key_Return);
        } else {
            const QString codigo = linea.left(linea.indexOf(u' ') + 1);
            const auto mismoCodigo = lista.List1()->findItems(codigo, Qt::MatchStartsWith);
            ASSERT_EQ(mismoCodigo.size(), ventana == u"IGIC" ? 3 : 1);
            const auto fila = lista.List1()->findItems(linea, Qt::MatchExactly);
            ASSERT_EQ(fila.size(), 1);
            lista.List1()->setCurrentItem(fila[0]);
        }
        EXPECT_EQ(Seleccionada(lista), linea);
        QTest::keyClick(lista.List1(), Qt::Key_Return);
        EXPECT_FALSE(lista.isVisible());
        EXPECT_EQ(tarjeta.Cmp(1)->text(), QString::fromUtf8(c.epigrafe));
        EXPECT_EQ(tarjeta.Cmp(2)->text(), QString::fromUtf8(c.descripcion));
    }
    EXPECT_TRUE(guion_.agotado());
}

// The installed administration lists hold only their province lines: the window says why it
// offers nothing and where the code is found, and closes without an answer.
TEST_F(ListaConsultaTest, AdministracionesSinListaLoDicen) {
    usarCarpetaConstruida();
    struct Caso {
        const char* tag;
        const char* mensaje;
    } casos[] = {
        {"D", "La lista de administraciones de la Agencia Tributaria no está disponible. El "
              "código de su administración figura en cualquier notificación de la Agencia: "
              "cinco cifras, las dos primeras las de la provincia."},
        {"S", "La lista de administraciones de la Agencia Tributaria no está disponible. El "
              "código de su administración figura en cualquier notificación de la Agencia: "
              "cinco cifras, las dos primeras las de la provincia."},
        {"I", "La lista de administraciones de la Agencia Tributaria Canaria no está "
              "disponible."},
    };
    VentanaPrueba entrada(QStringLiteral("EntradaDatos"), {{16, "A"}, {17, "A"}, {31, "A"}});
    entrada.Cmp(16)->setText(QStringLiteral("28601"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tag);
        Dialogos::Guion guion;
        TipoADMON admon;
        PonerTag(&admon, QString::fromLatin1(c.tag));
        admon.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !admon.isVisible(); }));
        EXPECT_EQ(admon.result(), QDialog::Rejected);
        ASSERT_EQ(guion.mostrados().size(), 1);
        EXPECT_EQ(guion.mostrados()[0].texto.toStdString(), c.mensaje);
        EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Información"));
        EXPECT_EQ(guion.mostrados()[0].estilo,
                  Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion);
    }
    // A list with offices says nothing (OtrasListasResponden); the code typed stays.
    EXPECT_EQ(entrada.Cmp(16)->text(), QStringLiteral("28601"));
}

// The province list answers number and name; the epigraph list writes into the card that opened
// it, with the lines of the card's activity type; the administrations into the taxpayer window.
TEST_F(ListaConsultaTest, OtrasListasResponden) {
    usarCarpetaConstruida();
    {
        TipoPROV provincias;
        ASSERT_TRUE(Activar(provincias));
        EXPECT_EQ(provincias.List1()->count(), 52);
        provincias.Cmp()->setText(QStringLiteral("barcelona"));
        QTest::keyClick(provincias.Cmp(), Qt::Key_Return);
        EXPECT_EQ(Seleccionada(provincias), QStringLiteral("08  BARCELONA"));
        QTest::keyClick(provincias.List1(), Qt::Key_Return);
        EXPECT_EQ(ResultadoTabla, QStringLiteral("08;BARCELONA;"));
    }
    {
        VentanaPrueba directa(QStringLiteral("Directa"), {{1, "A"}, {2, "A"}});
        TipoEPIGRAFE epigrafes;
        PonerTag(&epigrafes, QStringLiteral("Directa"));
        epigrafes.setProperty("Parametros", QStringLiteral("1"));
        ASSERT_TRUE(Activar(epigrafes));
        epigrafes.Cmp()->setText(QStringLiteral("pan y"));
        QTest::keyClick(epigrafes.Cmp(), Qt::Key_Return);
        QTest::keyClick(epigrafes.List1(), Qt::Key_Return);
        EXPECT_EQ(directa.Cmp(1)->text(), QStringLiteral("4191"));
        EXPECT_EQ(directa.Cmp(2)->text(), QStringLiteral("INDUSTRIA DEL PAN Y DE LA BOLLERÍA"));
    }
    {
        // The street type and the country go straight into the opener's fields.
        VentanaPrueba clientes(QStringLiteral("CliPro"), {{11, "A"}, {24, "A"}});
        TipoDeVia vias;
        PonerTag(&vias, QStringLiteral("D"));
        ASSERT_TRUE(Activar(vias));
        EXPECT_EQ(vias.CmSig(), nullptr);
        const auto calle = vias.List1()->findItems(QStringLiteral("CL   CALLE"), Qt::MatchExactly);
        ASSERT_EQ(calle.size(), 1);
        vias.List1()->setCurrentItem(calle[0]);
        QTest::keyClick(vias.List1(), Qt::Key_Return);
        EXPECT_EQ(clientes.Cmp(24)->text(), QStringLiteral("CL"));

        TipoPAIS paises;
        PonerTag(&paises, QStringLiteral("C"));
        ASSERT_TRUE(Activar(paises));
        paises.Cmp()->setText(QStringLiteral("españa"));
        QTest::keyClick(paises.Cmp(), Qt::Key_Return);
        QTest::keyClick(paises.List1(), Qt::Key_Return);
        EXPECT_EQ(clientes.Cmp(11)->text(), QStringLiteral("ES"));
    }
    {
        // No epigraphs serve an agricultural activity: the list closes at once.
        TipoEPIGRAFE epigrafes;
        PonerTag(&epigrafes, QStringLiteral("IVA"));
        epigrafes.setProperty("Parametros", QStringLiteral("3"));
        epigrafes.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !epigrafes.isVisible(); }));
    }
    {
        usarCarpetaPropia();
        escribir(QStringLiteral("ADMON.TAB"), {"28   MADRID", "28001Admón. uno"});
        VentanaPrueba entrada(QStringLiteral("EntradaDatos"), {{16, "A"}, {17, "A"}, {18, "A"}});
        TipoADMON admon;
        PonerTag(&admon, QStringLiteral("D"));
        ASSERT_TRUE(Activar(admon));
        ASSERT_EQ(admon.List1()->count(), 1);
        admon.List1()->setCurrentRow(0);
        QTest::keyClick(admon.List1(), Qt::Key_Return);
        EXPECT_EQ(entrada.Cmp(16)->text(), QStringLiteral("28001"));
        EXPECT_EQ(entrada.Cmp(17)->text(), QStringLiteral("Admón. uno"));
        EXPECT_EQ(entrada.Cmp(18)->text(), QStringLiteral("MADRID"));
    }
    EXPECT_TRUE(guion_.agotado());
    EXPECT_TRUE(guion_.textos().isEmpty()) << guion_.textos().join(u'\n').toStdString();
}
