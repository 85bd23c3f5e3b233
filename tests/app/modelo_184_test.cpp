/*
 * Tests the model 184 return of a civil partnership, opened from the main window. The fixture
 * seeds a taxpayer with two members, a simplified professional activity and each member's stored
 * 130. A helper clicks the main window, answers the code chooser and polls for the modal return
 * window, then runs a callback in it. One test checks that only saving marks model 184 as done in
 * the settlements summary. The other imports, edits a member, prints a PDF draft, writes the file
 * of 500-byte records and prints the members' notices, reading the PDFs back with pdftotext and
 * pdfinfo.
 */
#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/instalacion_prueba.h"
#include "core/principal.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/ventana_impreso.h"
#include "forms/output/registrar_salida.h"
#include "forms/model184/impresos_pan_184.h"
#include "forms/output/imprimir.h"
#include "listings/resumen_liquidaciones.h"
#include "maintenance/selec_codigo.h"
#include "maintenance/tipo_pais.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Named apart: the test files of this folder share one unit.
namespace modelo_184 {

using Dialogos::Respuesta;

// Registered during static initialisation, before any test runs. Google Test owns the object; the
// pointer exists only for that side effect.
[[maybe_unused]] const auto* const kEspacioModelo184 =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("CB-184");

// Amounts and percentages alike are stored as Importe built from whole units, so a 60 % share goes
// in as Euros(60).
QVariant Euros(qint64 euros) {
    return QVariant::fromValue(Importe::desdeEntero(euros));
}

class Modelo184 : public ::testing::Test {
protected:
    // Saves the current form services and starts from empty ones, so these registrations do not
    // carry over into other tests of the same binary. The destructor puts the saved services back.
    Modelo184() : impresoAntes_(ServiciosDeImpreso()) {
        ServiciosDeImpreso() = ServiciosImpreso();
        // What the program wires at start-up for this road.
        RegistrarVentanaImpreso();
        RegistrarSalidaImpresos();
        RegistrarModelo184();
    }
    ~Modelo184() override { ServiciosDeImpreso() = impresoAntes_; }

    // The books of a civil partnership of two lawyers, A 60 % and B 40 %: a simplified
    // professional activity with 10.000 income and 4.000 expenses a quarter, and each member's
    // stored fourth-quarter 130 with its [06].
    void Libros() {
        // Gives the seeded taxpayer the partnership's NIF and name. The requery lets windows that
        // read the shared recordset see them.
        DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Nif = 'E12345674', "
                                         "Apellido1 = 'ABOGADOS CB' WHERE Codigo = ?"),
                          {kCodigo});
        RsContribuyentes.requery();
        const auto socio = [](const char* nif, const char* apellido, qint64 porcentaje) {
            DbDatos.execute(QStringLiteral("INSERT INTO Socios (Codigo, Nif, Apellido1, Nombre, "
                                           "Domicilio, CodigoPostal, PorcentajeParticipacion) "
                                           "VALUES (?, ?, ?, 'ANA', 'MAYOR 3', '46001', ?)"),
                            {kCodigo, QString::fromLatin1(nif), QString::fromLatin1(apellido),
                             Euros(porcentaje)});
        };
        socio("11111111H", "ALONSO", 60);
        socio("22222222J", "BENITO", 40);
        // A simplified card as a new one is made: 5 % of expenses hard to justify.
        QStringList columnas{QStringLiteral("Codigo"), QStringLiteral("TipoActividad"),
                             QStringLiteral("Regimen"), QStringLiteral("Epigrafe"),
                             QStringLiteral("CoeficienteGastos")};
        // Columns and values grow together, to 5 + 4 × 2 = 13. The placeholders are built from the
        // value count, so the two always match.
        QVariantList valores{kCodigo, QStringLiteral("P"), QStringLiteral("S"), QStringLiteral("731"),
                             Euros(5)};
        for (int q = 1; q <= 4; ++q) {
            columnas << QStringLiteral("IngresoTrimestre%1").arg(q)
                     << QStringLiteral("GastosTrimestre%1").arg(q);
            valores << Euros(10000) << Euros(4000);
        }
        DbDatos.execute(QStringLiteral("INSERT INTO [Actividades Directas] (") + columnas.join(u", ") +
                            QStringLiteral(") VALUES (") +
                            QStringList(valores.size(), QStringLiteral("?")).join(u", ") + u')',
                        valores);
        // Each member's row is keyed by 'S' plus the NIF, with field 6 set to 3.600,00 for A and
        // 2.400,00 for B. Page 3 later shows these amounts.
        const auto liquidacion = [](const char* nif, double valor) {
            DbDatos.execute(QStringLiteral("INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, Hoja, "
                                           "IndexCampo, TipoCampo, ValorNume) VALUES "
                                           "(?, '130E', '4', 1, 6, 'N', ?)"),
                            {QString(u'S' + QString::fromLatin1(nif)), valor});
        };
        liquidacion("11111111H", 3600);
        liquidacion("22222222J", 2400);
    }

    // The installation with its databases open and the partnership's books.
    void Instalar() {
        // An ASSERT here only leaves this void helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        instalacion.sembrar();
        ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
        Espacio().setEsperaBloqueo(0);
        instalacion.contribuyente(kCodigo);
        Libros();
    }

    // "Modelo 184" clicked in the main window, the code chosen, then `enVentana`.
    void AbrirModelo184(Principal& principal, const std::function<void(ImpresosPan184&)>& enVentana) {
        QLabel* etiqueta = principal.LbOp(3);
        ASSERT_NE(etiqueta, nullptr);
        EXPECT_EQ(etiqueta->text(), QStringLiteral("Modelo 184"));
        ASSERT_TRUE(etiqueta->isEnabled());
        bool abierto = false;
        // If Return does not close the chooser, the test fails and rejects the chooser, so the
        // click below can return.
        AlAbrirse<SelecCodigo> selector([](SelecCodigo& s) {
            EXPECT_FALSE(s.Cmp(1)->isVisible());
            s.Cmp(0)->setText(kCodigo);
            QTest::keyClick(s.Cmp(0), Qt::Key_Return);
            if (s.isVisible()) {
                ADD_FAILURE() << "the chooser stays open";
                s.reject();
            }
        });
        // The click runs the windows modally and returns only after they close. This timer
        // therefore fires inside that loop every 10 ms, waits until the active modal widget is the
        // return window with a code loaded, runs `enVentana` once and closes the window with
        // button 0.
        QTimer sondeo;
        QObject::connect(&sondeo, &QTimer::timeout, [&] {
            auto* v = qobject_cast<ImpresosPan184*>(QApplication::activeModalWidget());
            if (!v || v->Codigo().isEmpty()) return;
            sondeo.stop();
            abierto = true;
            enVentana(*v);
            v->CmOp(0)->click();
        });
        sondeo.start(10);
        QTest::mouseClick(principal.LbOp(3), Qt::LeftButton);
        ASSERT_TRUE(abierto);
    }

    // Focus and select all, so the typed text replaces the box's content rather than adding to it.
    static void Escribir(ImpresosPan184& v, int casilla, const QString& texto) {
        QLineEdit* caja = v.Cmp(casilla);
        caja->setFocus();
        caja->selectAll();
        QTest::keyClicks(caja, texto);
    }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    Dialogos::Guion guion;
    QTemporaryDir dir;

private:
    ServiciosImpreso impresoAntes_;
};

// Opening the return and leaving it stores nothing: the settlements summary keeps model 184
// pending until the user saves it, however: the cover, a first member or the import, each of
// which stores the cover proposed from the taxpayer with the member count.
TEST_F(Modelo184, AbrirYSalirNoLaDaPorRealizada) {
    ASSERT_NO_FATAL_FAILURE(Instalar());
    Principal principal;
    // A summary with no model 184 entry fails the test and counts as not done.
    const auto realizada = [] {
        const std::optional<ResumenLiquidaciones> r = LeerResumenLiquidaciones(kCodigo);
        if (r)
            for (const InformativaResumen& i : r->informativas)
                if (i.modelo == u"184")
                    return i.realizada;
        ADD_FAILURE() << "no model 184 in the summary";
        return false;
    };
    struct Caso {
        const char* nombre;
        std::function<void(ImpresosPan184&)> grabar;
        long socios;
    };
    // Three ways of saving: the cover alone, one member typed on page 3, and the import, which
    // brings both members. `socios` is the member count then expected on the stored cover.
    const Caso casos[] = {
        {"la carátula", [](ImpresosPan184& v) { v.CmOp(7)->click(); }, 0},
        {"un socio",
         [](ImpresosPan184& v) {
             Q_EMIT v.Cb()->activated(3);
             Escribir(v, 170, QStringLiteral("11111111H"));
             Escribir(v, 172, QStringLiteral("ALONSO ANA"));
             v.CmOp(7)->click();
         },
         1},
        {"la importación",
         [&](ImpresosPan184& v) {
             guion.responder(Respuesta::Si,
                             QStringLiteral("Con la importación se inicializarán todos los campos. ¿Continuar?"),
                             {.titulo = QStringLiteral("Importar Datos")});
             v.CmOp(4)->click();
         },
         2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Opening the return, paging to 3 and back, and leaving must change nothing and leave the
        // return pending.
        AbrirModelo184(principal, [](ImpresosPan184& v) {
            EXPECT_EQ(v.Cmp(0)->text(), u"E12345674");
            Q_EMIT v.Cb()->activated(3);
            Q_EMIT v.Cb()->activated(0);
            EXPECT_FALSE(v.Cambiado());
        });
        EXPECT_FALSE(realizada());
        AbrirModelo184(principal, [&](ImpresosPan184& v) {
            c.grabar(v);
            EXPECT_FALSE(v.Cambiado());
        });
        EXPECT_TRUE(realizada());
        // Whichever way it was saved, the cover takes the taxpayer's NIF and name.
        const std::optional<Fila184> caratula = LeerCaratula184(DbDatos, kCodigo);
        ASSERT_TRUE(caratula);
        EXPECT_EQ(caratula->texto(QStringLiteral("Nif")), u"E12345674");
        EXPECT_EQ(caratula->texto(QStringLiteral("Nombre")), u"ABOGADOS CB");
        EXPECT_EQ(caratula->entero(QStringLiteral("NumTotalReg")), c.socios);
        // Deleted so the next case starts from a return that was never saved.
        EliminarDeclaracion184(DbDatos, kCodigo);
    }
    // On failure, prints the dialogs that had no scripted reply and the replies that did not
    // match.
    EXPECT_TRUE(guion.agotado()) << guion.sinGuion().join(u'\n').toStdString()
                                 << guion.desajustes().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// The partnership's return from the main window: imported, the members' figures checked on page
// 3, B made non-resident through the country list, saved, the draft printed to a PDF and the
// file written through the output dialog.
TEST_F(Modelo184, DelMenuPrincipalAlFichero) {
    ASSERT_NO_FATAL_FAILURE(Instalar());
    Principal principal;
    const QString pdf = dir.filePath(QStringLiteral("borrador 184.pdf"));
    const QString destino = dir.filePath(QStringLiteral("envios")) + u'/';
    QDir().mkpath(destino);
    FicheroIni = QStringLiteral("VUB.INI");

    AbrirModelo184(principal, [&](ImpresosPan184& v) {
        guion.responder(Respuesta::Si,
                        QStringLiteral("Con la importación se inicializarán todos los campos. ¿Continuar?"),
                        {.titulo = QStringLiteral("Importar Datos")});
        v.CmOp(4)->click();
        EXPECT_EQ(v.Cmp(160)->text(), u"2");

        Q_EMIT v.Cb()->activated(3);
        ASSERT_EQ(v.HojaActual(), 3);
        EXPECT_EQ(v.LbHoja(3)->text(), u"1 de 2");
        EXPECT_EQ(v.Cmp(170)->text(), u"11111111H");
        // A's share is 60 % of 4 × (10.000 − 4.000) = 24.000, giving 14.400,00, and 720,00 is 5 %
        // of that. 3.600,00 is A's stored 130, and B's 9.600,00 is 40 % of 24.000.
        EXPECT_EQ(v.Cmp(185)->text(), u"14.400,00");
        EXPECT_EQ(v.Cmp(210)->text(), u"720,00");
        EXPECT_EQ(v.Cmp(201)->text(), u"3.600,00");
        v.CmOp(3)->click();
        EXPECT_EQ(v.Cmp(170)->text(), u"22222222J");
        EXPECT_EQ(v.Cmp(185)->text(), u"9.600,00");

        // Fields 174, 175 and 176 of member B later appear side by side in B's file record.
        Escribir(v, 176, QStringLiteral("2"));
        Escribir(v, 174, QStringLiteral("99"));
        {
            // Ctrl+L in the country box opens the country list. The handler is limited to this
            // block; it picks the first entry starting with FR and confirms it.
            AlAbrirse<TipoPAIS> paises([](TipoPAIS& l) {
                const auto hallados = l.List1()->findItems(QStringLiteral("FR"), Qt::MatchStartsWith);
                ASSERT_FALSE(hallados.isEmpty());
                l.List1()->setCurrentItem(hallados.first());
                QTest::keyClick(l.List1(), Qt::Key_Return);
            });
            v.Cmp(175)->setFocus();
            QTest::keyClick(v.Cmp(175), Qt::Key_L, Qt::ControlModifier);
        }
        EXPECT_EQ(v.Cmp(175)->text(), u"FR");
        v.CmOp(7)->click();
        EXPECT_FALSE(v.Cambiado());

        // The dialog does both jobs. Option 3 prints every sheet to `pdf`, answering the file-name
        // and end notices. Option 4 then writes 184.las into `destino`, and the dialog is closed
        // by hand if it stays open.
        AlAbrirse<Imprimir> salida([&](Imprimir& d) {
            d.Op(3)->click();
            guion.responder(Respuesta::Si,
                            QStringLiteral("\rPulse <Sí> para imprimir todas las hojas.\r\r"
                                           "Pulse <No> para imprimir sólo la hoja actual.\r\r"),
                            {.titulo = QStringLiteral("Imprimir borrador")});
            guion.responderTexto(pdf, QStringLiteral("Imprimir borrador"));
            guion.responderParte(Respuesta::Aceptar, QStringLiteral("El borrador ha sido enviado"),
                                 {.titulo = QStringLiteral("  Final de la impresión")});
            d.CmOp(1)->click();
            d.Op(4)->click();
            d.Cmp(0)->setText(QStringLiteral("184.las"));
            d.Cmp(1)->setText(destino);
            d.CmOp(1)->click();
            EXPECT_TRUE(d.resultado().terminado);
            if (d.isVisible())
                d.CmOp(0)->click();
        });
        v.CmOp(5)->click();
    });
    FicheroIni.clear();

    // The draft: the cover, the one record of page 1 and the two members.
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(60000));
    // A trailing form feed leaves an empty last piece, which is dropped so that only real pages
    // count: the cover, page 1's record and the two members.
    QStringList paginas = QString::fromUtf8(texto.readAllStandardOutput()).split(u'\f');
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    ASSERT_EQ(paginas.size(), 4);
    EXPECT_TRUE(paginas[3].contains(QStringLiteral("22222222J")));
    EXPECT_TRUE(paginas[3].contains(QStringLiteral("FR")));

    // The file: B's member record, non-resident in France.
    QFile fichero(destino + QStringLiteral("184.las"));
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    const QByteArray todo = fichero.readAll();
    QByteArray registroB;
    // Records are 500 bytes long and may be followed by CR or LF, which are skipped. B's record is
    // the one of type '2' that holds B's NIF.
    for (int i = 0; i + 500 <= todo.size();) {
        const QByteArray r = todo.mid(i, 500);
        if (r.contains("22222222J") && r.at(0) == '2')
            registroB = r;
        i += 500;
        while (i < todo.size() && (todo.at(i) == '\r' || todo.at(i) == '\n'))
            ++i;
    }
    ASSERT_FALSE(registroB.isEmpty());
    // Zero-based offset 76 is design position 77, where 99, FR and 2 from fields 174, 175 and 176
    // follow each other.
    EXPECT_EQ(registroB.mid(76, 5), QByteArray("99FR2"));

    // "Certificado 184": the members' notices imported and printed, one page each.
    const QString notas = dir.filePath(QStringLiteral("notas.pdf"));
    bool abierto = false;
    // Option 19 goes through the same code chooser to a form window of model 008, found by the
    // same polling.
    AlAbrirse<SelecCodigo> selector([](SelecCodigo& s) {
        s.Cmp(0)->setText(kCodigo);
        QTest::keyClick(s.Cmp(0), Qt::Key_Return);
    });
    QTimer sondeo;
    QObject::connect(&sondeo, &QTimer::timeout, [&] {
        auto* f = qobject_cast<VentanaImpreso*>(QApplication::activeModalWidget());
        if (!f || !f->Abierto()) return;
        sondeo.stop();
        abierto = true;
        EXPECT_EQ(f->CodigoModelo(), QStringLiteral("008"));
        guion.responder(Respuesta::Si,
                        QStringLiteral("Con la importación se inicializarán todos los campos. ¿Continuar?"));
        f->OpImportar();
        // The import brings A's 14.400,00 onto sheet 1 and B's NIF onto sheet 2.
        EXPECT_DOUBLE_EQ(f->Impreso().campo(1, 24).ValorNume, 14400);
        EXPECT_EQ(f->Impreso().campo(2, 13).ValorAlfa, u"22222222J");
        guion.responder(Respuesta::Si,
                        QStringLiteral("\rPulse <Sí> para imprimir todas las hojas \r\r"
                                       "Pulse <No> para imprimir solo la hoja actual"));
        guion.responderTexto(notas, QStringLiteral("Imprimir"));
        // Prints every sheet to `notas`; the close that follows declines to save.
        f->OpImprimir();
        guion.responder(Respuesta::No, QStringLiteral("¿Grabar los cambios realizados?"),
                        {.titulo = QStringLiteral("Salir")});
        f->close();
    });
    sondeo.start(10);
    QTest::mouseClick(principal.LbOp(19), Qt::LeftButton);
    ASSERT_TRUE(abierto);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {notas});
    ASSERT_TRUE(info.waitForFinished(60000));
    // Two pages: one notice per member.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

} // namespace modelo_184
