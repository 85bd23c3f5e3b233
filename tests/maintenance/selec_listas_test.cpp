#include "maintenance/selec_codigos_ascii.h"
#include "maintenance/selec_iva.h"

#include "apoyo/apoyo.h"
#include "core/globales.h"
#include "core/propiedades_control.h"
#include "platform/text/cp1252.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pruebas_selec_listas {

QStringList Lineas(const QListWidget* lista) {
    QStringList lineas;
    for (int i = 0; i < lista->count(); ++i)
        lineas.append(lista->item(i)->text());
    return lineas;
}

// Every activity passed is offered, however many; whichever way the picker closes, the selected
// one's counter is answered.
TEST(SelecIVA, RespondeElContadorDeLaActividadElegida) {
    QWidget llamador;
    llamador.setProperty("Parametros",
                         QStringList{"731", "Bar", "5", "6511234567", "Comercio menor", "9", "A",
                                     "Otra", "12"});
    {
        SelecIVA v(&llamador);
        v.show();
        EXPECT_EQ(Lineas(v.LsLimites()),
                  (QStringList{QStringLiteral("731       Bar"),
                               QStringLiteral("65112345  Comercio menor"),
                               QStringLiteral("A         Otra")}));
        EXPECT_EQ(v.LsLimites()->currentRow(), 0);
        EXPECT_TRUE(v.LsLimites()->isEnabled());
        v.close(); // the close box
        EXPECT_EQ(llamador.property("Parametros").toString(), QStringLiteral("5"));
    }
    QStringList muchas;
    for (int i = 1; i <= 60; ++i)
        muchas << QStringLiteral("E%1").arg(i) << QStringLiteral("Actividad %1").arg(i)
               << QString::number(100 + i);
    llamador.setProperty("Parametros", muchas);
    SelecIVA v(&llamador);
    v.show();
    ASSERT_EQ(v.LsLimites()->count(), 60);
    v.LsLimites()->setCurrentRow(57);
    QTest::keyClick(v.LsLimites(), Qt::Key_Escape);
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(llamador.property("Parametros").toString(), QStringLiteral("158"));
    SelecIVA otra(&llamador);
    llamador.setProperty("Parametros", QStringList{"1", "Uno", "7", "2", "Dos", "8"});
    otra.show();
    otra.LsLimites()->setCurrentRow(1);
    otra.CmOp()->click();
    EXPECT_FALSE(otra.CmOp()->isEnabled());
    EXPECT_EQ(llamador.property("Parametros").toString(), QStringLiteral("8"));
}

class CodigosASCII : public ::testing::Test {
protected:
    void Fichero(const QString& nombre, const QByteArray& identificador, const QString& titular,
                 qsizetype relleno = 0) {
        QFile f(dir.ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Control]\r\nIdentificador=" + identificador + "\r\nNombre=" +
                CodificarCp1252(titular) + "\r\n15\r\n");
        f.write(QByteArray(relleno, 'x'));
    }

    DirectorioPrueba dir;
    Dialogos::Guion guion;
};

// Which files of the source directory are listed, and which are named as left out.
TEST_F(CodigosASCII, ListaSoloLosCodigosDeEsteEjercicio) {
    Fichero(QStringLiteral("B2.ruk"), "..RUK2016..", QStringLiteral("LÓPEZ MUÑOZ EVA"));
    Fichero(QStringLiteral("A1.RUK"), "..RUK2016..", QStringLiteral("GARCÍA PÉREZ JUAN"));
    Fichero(QStringLiteral("C3.RUK"), "..RUK2016..", QStringLiteral("GRANDE"), 4 << 20);
    Fichero(QStringLiteral("D4.DAT"), "..RUK2016..", QStringLiteral("ANTIGUO"));
    Fichero(QStringLiteral("A1.DAT"), "..RUK2016..", QStringLiteral("REPETIDO"));
    Fichero(QStringLiteral("OLD.RUK"), "..RUK2015..", QStringLiteral("ANTERIOR"));
    Fichero(QStringLiteral("FAC.RUK"), "..FAC2016..", QStringLiteral("OTRO PROGRAMA"));
    Fichero(QStringLiteral("DEMASIADOLARGO.RUK"), "..RUK2016..", QStringLiteral("LARGO"));
    Fichero(QStringLiteral("X.Y.RUK"), "..RUK2016..", QStringLiteral("PUNTO"));
    Fichero(QStringLiteral("notas.txt"), "..RUK2016..", QStringLiteral("NO ES DE INTERCAMBIO"));
    QFile::link(dir.ruta(QStringLiteral("A1.RUK")), dir.ruta(QStringLiteral("L1.RUK")));

    const FicherosIntercambio f = BuscarFicherosIntercambio(dir.ruta());
    QStringList codigos;
    for (const CodigoIntercambio& c : f.codigos)
        codigos.append(c.codigo + u'=' + c.nombre);
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("A1=GARCÍA PÉREZ JUAN"),
                                    QStringLiteral("B2=LÓPEZ MUÑOZ EVA"),
                                    QStringLiteral("C3=GRANDE"), QStringLiteral("D4=ANTIGUO")}));
    QStringList omitidos;
    for (const QString& o : f.omitidos)
        omitidos.append(o.section(u':', 0, 0));
    omitidos.sort();
    EXPECT_EQ(omitidos, (QStringList{QStringLiteral("A1.DAT"), QStringLiteral("DEMASIADOLARGO.RUK"),
                                     QStringLiteral("FAC.RUK"), QStringLiteral("L1.RUK"),
                                     QStringLiteral("OLD.RUK"), QStringLiteral("X.Y.RUK")}));
}

TEST(CodigoValido, SoloLoQuePuedeSerUnCodigo) {
    for (const char* bueno : {"A", "123456789", "Ñ-1", "a b"})
        EXPECT_TRUE(CodigoValido(QString::fromUtf8(bueno))) << bueno;
    for (const char* malo : {"", "1234567890", " A", "A ", "A|B", "A,B", "A.B", "A\tB", "Ł1"})
        EXPECT_FALSE(CodigoValido(QString::fromUtf8(malo))) << malo;
}

// The user strikes out the selected lines; the codes left are answered in list order.
TEST_F(CodigosASCII, EliminaYRespondeLosQueQuedan) {
    for (const char* codigo : {"C3", "A1", "B2"})
        Fichero(QString::fromLatin1(codigo) + QStringLiteral(".RUK"), "..RUK2016..",
                QStringLiteral("NOMBRE ") + QString::fromLatin1(codigo));
    Fichero(QStringLiteral("OLD.RUK"), "..RUK2015..", QStringLiteral("ANTERIOR"));
    ValorBrw.clear();
    SelecCodigosASCII v;
    v.setProperty("Parametros", dir.ruta());
    PonerTag(&v, QStringLiteral("/destino/"));
    v.show();
    ASSERT_EQ(guion.mostrados().size(), 1);
    EXPECT_TRUE(guion.textos().first().contains(QStringLiteral("OLD.RUK")));
    EXPECT_EQ(guion.mostrados().first().titulo, QStringLiteral("Traspaso de Códigos"));
    EXPECT_EQ(Lineas(v.LsLimites()), (QStringList{QStringLiteral("A1             NOMBRE A1"),
                                                  QStringLiteral("B2             NOMBRE B2"),
                                                  QStringLiteral("C3             NOMBRE C3")}));
    EXPECT_EQ(v.LbNumCod()->text(), QStringLiteral("3"));
    EXPECT_EQ(v.LsLimites()->selectedItems().size(), 1);
    EXPECT_TRUE(v.CmOp(1)->isEnabled());

    v.LsLimites()->clearSelection();
    v.LsLimites()->item(1)->setSelected(true);
    v.CmOp(2)->click();
    EXPECT_EQ(v.LbNumCod()->text(), QStringLiteral("2"));
    v.CmOp(1)->click();
    EXPECT_EQ(ValorBrw.toStringList(), (QStringList{QStringLiteral("A1"), QStringLiteral("C3")}));
    EXPECT_FALSE(v.isVisible());
    ValorBrw.clear();
}

TEST_F(CodigosASCII, SinLineasNoSePuedeAceptar) {
    Fichero(QStringLiteral("A1.RUK"), "..RUK2016..", QStringLiteral("UNO"));
    Fichero(QStringLiteral("B2.RUK"), "..RUK2016..", QStringLiteral("DOS"));
    ValorBrw.clear();
    SelecCodigosASCII v;
    v.setProperty("Parametros", dir.ruta());
    v.show();
    v.LsLimites()->selectAll();
    QTest::keyClick(v.LsLimites(), Qt::Key_Delete);
    EXPECT_EQ(v.LsLimites()->count(), 0);
    EXPECT_TRUE(v.LbNumCod()->text().isEmpty());
    EXPECT_FALSE(v.CmOp(1)->isEnabled());
    EXPECT_FALSE(v.CmOp(2)->isEnabled());
    v.CmOp(0)->click();
    EXPECT_TRUE(ValorBrw.toString().isEmpty());
}

// Nothing of this program and year: the notice, and the window closes with no answer.
TEST_F(CodigosASCII, NadaQueTraspasarCierra) {
    Fichero(QStringLiteral("A1.RUK"), "..RUK2015..", QStringLiteral("UNO"));
    Fichero(QStringLiteral("B2.RUK"), "..VUB2016..", QStringLiteral("DOS"));
    ValorBrw.clear();
    SelecCodigosASCII v;
    v.setProperty("Parametros", dir.ruta());
    v.show();
    EXPECT_TRUE(guion.textos().last().startsWith(QStringLiteral("En la partición origen:\r\r") +
                                                 dir.ruta() +
                                                 QStringLiteral("\r\rno se ha encontrado")));
    QApplication::processEvents();
    EXPECT_FALSE(v.isVisible());
    EXPECT_TRUE(ValorBrw.toString().isEmpty());
}

// Pipes under exchange files' names are left out at once as not ordinary files, one fed a valid
// head by a writer and one that nobody writes to: the window neither reads them nor waits on them.
TEST_F(CodigosASCII, TuberiasNoSeEsperan) {
    const QByteArray alimentada = QFile::encodeName(dir.ruta(QStringLiteral("F1.RUK")));
    ASSERT_EQ(::mkfifo(alimentada.constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.ruta(QStringLiteral("F2.RUK"))).constData(), 0600), 0);
    const int escritor = ::open(alimentada.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(escritor, 0);
    const QByteArray cabeza = "[Control]\r\nIdentificador=..RUK2016..\r\nNombre=TUBERIA\r\n15\r\n";
    ASSERT_EQ(::write(escritor, cabeza.constData(), size_t(cabeza.size())), cabeza.size());
    ValorBrw.clear();
    SelecCodigosASCII v;
    v.setProperty("Parametros", dir.ruta());
    v.show();
    ::close(escritor);
    ASSERT_EQ(guion.mostrados().size(), 2);
    EXPECT_EQ(guion.mostrados()[0].texto.toStdString(),
              "No se importarán estos ficheros de la partición origen:\r\r"
              "F1.RUK: no es un fichero normal\rF2.RUK: no es un fichero normal");
    EXPECT_EQ(guion.mostrados()[1].texto, QStringLiteral("En la partición origen:\r\r") + dir.ruta() +
                                              QStringLiteral("\r\rno se ha encontrado ningún código "
                                                             "para traspasar ."));
    for (const auto& m : guion.mostrados())
        EXPECT_EQ(m.titulo, QStringLiteral("Traspaso de Códigos"));
    QApplication::processEvents();
    EXPECT_FALSE(v.isVisible());
    EXPECT_TRUE(ValorBrw.toString().isEmpty());
}

} // namespace pruebas_selec_listas
