#include "maintenance/ficha.h"

#include "apoyo/bloqueo_externo.h"
#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/instalacion_prueba.h"
#include "core/propiedades_control.h"
#include "maintenance/listar_ficha.h"
#include "maintenance/motor_mantenimiento.h"
#include "maintenance/ventana_fichero.h"
#include "maintenance/ventana_registro.h"
#include "maintenance/vista_previa.h"
#include "platform/db/constantes_dao.h"
#include "platform/error_sistema.h"
#include "platform/text/importe.h"
#include "platform/report/vista_previa.h"
#include "platform/ui/dialogos_guion.h"
#include "platform/ui/reloj.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Dialogos::Respuesta;

// A code that would change any statement it were pasted into.
const QString kCodigo = QStringLiteral("'or''='");
const QString kOtro = QStringLiteral("B1");
const QString kFinal = QStringLiteral(
    "Listado de la Ficha Contribuyentes enviado a la impresora.\rProceso finalizado.");

// The text of a PDF as laid out on its pages, blanks run together.
QString TextoPdf(const QString& ruta) {
    QProcess proceso;
    proceso.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    if (!proceso.waitForFinished(60000) || proceso.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext: " << proceso.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(proceso.readAllStandardOutput())
        .replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

class FichaPrueba : public ::testing::Test {
protected:
    FichaPrueba() : reloj(QDateTime(QDate(2016, 11, 14), QTime(10, 0))) {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        Espacio().setEsperaBloqueo(0);
        Servicios() = ServiciosMantenimiento();
        NombreUsuario = QStringLiteral("Asesoría Ñandú");
        DbGeneral.execute(QStringLiteral("INSERT INTO Contribuyentes (Codigo, Apellido1, "
                                         "Apellido2, Nombre, Nif, Domicilio, Poblacion, Notas, "
                                         "Apl1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                          {kCodigo, QStringLiteral("GARCÍA"), QStringLiteral("PEÑA"),
                           QStringLiteral("José"), QStringLiteral("12345678Z"),
                           QStringLiteral("Mayor"), QStringLiteral("Cáceres"),
                           QStringLiteral("Cliente desde 1998")});
        DbGeneral.execute(QStringLiteral("INSERT INTO Contribuyentes (Codigo, Apellido1) VALUES "
                                         "(?, ?)"),
                          {kOtro, QStringLiteral("OTRO")});
    }
    ~FichaPrueba() override {
        Servicios() = ServiciosMantenimiento();
        NombreUsuario.clear();
    }

    // A client or supplier; its Contador.
    long Cliente(const QString& codigo, const QString& nombre, qint64 ventasDiezmilesimas = 0) {
        DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre, "
                                       "Siglas, CodigoPostal, VolumenVentas) "
                                       "VALUES (?, ?, ?, 'CL', '10001', ?)"),
                        {codigo, QStringLiteral("B00000000"), nombre,
                         QVariant::fromValue(Importe::desdeDiezmilesimas(ventasDiezmilesimas))});
        Recordset rs = DbDatos.openRecordset(
            QStringLiteral("SELECT Max(Contador) FROM ClientesProveedores"), QVariantList{},
            TipoRecordset::Snapshot);
        return rs.value(0).toInt();
    }

    QString Nombre() const { return QStringLiteral("GARCÍA PEÑA, José"); }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    RelojFijo reloj;
    Dialogos::Guion guion;
};

// Every section is described over columns its table has (a misspelt one raises 3265), shows the
// taxpayer's rows and none of another's, and titles its pages.
TEST_F(FichaPrueba, CadaApartadoSeMaquetaConSusFilas) {
    struct Caso {
        int seccion;
        const char* tabla;
        bool general;
        const char* titulo;
    };
    const Caso casos[] = {
        {1, "Socios", false, "Socios"},
        {2, "Modulos Empresariales", false, "Módulos Empresariales"},
        {3, "Modulos Agrarios", false, "Módulos Agrarios"},
        {4, "Actividades Directas", false, "Actividades Directas"},
        {5, "Iva", false, "I.V.A."},
        {6, "ClientesProveedores", false, "Clientes - Proveedores"},
        {7, "Conceptos", false, "Conceptos"},
        {8, "Bienes Inversion", false, "Bienes de Inversión"},
        {9, "Datos 214", false, "No Residentes 214"},
        {10, "IGIC", false, "I.G.I.C."},
        {11, "Representantes", false, "Representantes"},
    };
    {
        std::optional<Informes::Maquetacion> m;
        try {
            m = MaquetarSeccionFicha(0, kCodigo, QStringLiteral("título"));
        } catch (const ErrorSistema& e) {
            ADD_FAILURE() << e.what();
        }
        ASSERT_TRUE(m);
        EXPECT_EQ(m->filas(), 1);
        EXPECT_TRUE(m->textos(0).contains(Nombre())) << m->textos(0).join(u'|').toStdString();
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        const QString tabla = QString::fromUtf8(c.tabla);
        for (const QString& codigo : {kCodigo, kOtro})
            DbDatos.execute(QStringLiteral("INSERT INTO [%1] (Codigo) VALUES (?)").arg(tabla),
                            {codigo});
        std::optional<Informes::Maquetacion> m;
        try {
            m = MaquetarSeccionFicha(c.seccion, kCodigo, QStringLiteral("linea"));
        } catch (const ErrorSistema& e) {
            ADD_FAILURE() << e.what();
        }
        ASSERT_TRUE(m);
        EXPECT_EQ(m->filas(), 1);
        EXPECT_EQ(TituloSeccionFicha(c.seccion), QString::fromUtf8(c.titulo));
        EXPECT_EQ(m->informe().titulo(), u"Ficha - " + QString::fromUtf8(c.titulo));
        const QStringList cabecera = m->textos(0, Informes::TipoBanda::CabeceraPagina);
        EXPECT_TRUE(cabecera.contains(QString::fromUtf8(c.titulo)));
        EXPECT_TRUE(cabecera.contains(u"Código  " + kCodigo));
        EXPECT_TRUE(cabecera.contains(QStringLiteral("linea")));
        EXPECT_TRUE(m->textos(0, Informes::TipoBanda::PiePagina).contains(NombreUsuario));
    }
    EXPECT_FALSE(MaquetarSeccionFicha(12, kCodigo, QString()));
    EXPECT_FALSE(MaquetarSeccionFicha(-1, kCodigo, QString()));
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// A section without rows prints what its statement returns, nothing: one page with its headings
// and no block.
TEST_F(FichaPrueba, ApartadoSinFilas) {
    const auto m = MaquetarSeccionFicha(11, kCodigo, QString());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->paginas(), 1);
    EXPECT_EQ(m->filas(), 0);
    EXPECT_TRUE(m->textos(0).contains(QStringLiteral("Representantes")));
    EXPECT_FALSE(m->textos(0).contains(QStringLiteral("N.I.F.")));
}

// The card window: the boxes as the user sees them, and nothing printed when none is ticked, not
// even the cover; the hidden box of the non-resident data does not count.
TEST_F(FichaPrueba, VentanaFichaSinApartadosNoImprime) {
    Ficha ficha(kCodigo, Nombre());
    ficha.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ficha));
    EXPECT_EQ(ficha.windowTitle(), QStringLiteral("Listado de la Ficha"));
    EXPECT_EQ(ficha.LbCod()->text(), u"Código  " + kCodigo + u"  ");
    for (int i = 0; i < Ficha::kCajas; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ficha.ChOp(i)->isChecked());
        EXPECT_EQ(ficha.ChOp(i)->isVisible(), i != 9 && i != 12);
    }
    EXPECT_EQ(ficha.ChOp(12)->text(), QStringLiteral("Perceptores 190"));
    EXPECT_FALSE(ficha.OpPortada()->isChecked());

    ficha.OpPortada()->setChecked(true);
    for (int i = 0; i < Ficha::kCajas; ++i)
        if (ficha.ChOp(i)->isVisible())
            QTest::mouseClick(ficha.ChOp(i), Qt::LeftButton, {},
                              QPoint(5, ficha.ChOp(i)->height() / 2));
    guion.responder(Respuesta::Aceptar, QStringLiteral("No hay seleccionado ningún apartado."));
    QTest::mouseClick(ficha.CmOp(1), Qt::LeftButton);
    EXPECT_TRUE(guion.agotado());
    ASSERT_EQ(guion.mostrados().size(), 1); // no printer dialog
    EXPECT_EQ(guion.mostrados().first().titulo, QStringLiteral("Información"));
}

// Cancelling the printer dialog prints nothing, not even the cover page, and says nothing more.
TEST_F(FichaPrueba, CancelarLaImpresoraNoImprimeNada) {
    Ficha ficha(kCodigo, Nombre());
    ficha.OpPortada()->setChecked(true);
    ficha.show();
    guion.cancelar(QStringLiteral("Imprimir"));
    QTest::mouseClick(ficha.CmOp(1), Qt::LeftButton);
    EXPECT_TRUE(guion.agotado());
    EXPECT_FALSE(guion.textos().join(u'\n').contains(QStringLiteral("enviado a la impresora")));
}

// The card of a taxpayer printed to a PDF: the cover page, the taxpayer's data, the sections with
// rows, amounts in the Spanish way, and nothing of another taxpayer.
TEST_F(FichaPrueba, FichaImpresaEnPdf) {
    Cliente(kCodigo, QStringLiteral("Ferretería Núñez"), 12345600);
    Cliente(kOtro, QStringLiteral("Cliente Ajeno"), 10000);
    DbDatos.execute(QStringLiteral("INSERT INTO Iva (Codigo, Epigrafe, Descripcion, Regimen, "
                                   "CuotaDevengada) VALUES (?, ?, ?, ?, ?)"),
                    {kCodigo, QStringLiteral("6531"), QStringLiteral("Comercio menor muebles"),
                     QStringLiteral("S"), QVariant::fromValue(Importe::desdeDiezmilesimas(98765))});

    const QString ruta = instalacion.dir.ruta(QStringLiteral("ficha.pdf"));
    Ficha ficha(kCodigo, Nombre());
    ficha.OpPortada()->setChecked(true);
    ficha.show();
    guion.responderTexto(ruta, QStringLiteral("Imprimir"));
    guion.responder(Respuesta::Aceptar, kFinal);
    QTest::mouseClick(ficha.CmOp(1), Qt::LeftButton);
    EXPECT_TRUE(guion.agotado()) << guion.sinGuion().join(u'\n').toStdString();
    EXPECT_TRUE(guion.textos().contains(QStringLiteral(
        "Listado de la Ficha Contribuyentes enviado a la impresora.\rProceso finalizado.")));

    const QString texto = TextoPdf(ruta);
    for (const QString& esperado :
         {QStringLiteral("FICHA del CONTRIBUYENTE"), QStringLiteral("Asesoría Ñandú"),
          QStringLiteral("14-11-2016"), QStringLiteral("Código 'or''='"),
          QStringLiteral("'or''=' - GARCÍA PEÑA, José"), QStringLiteral("12345678Z"),
          QStringLiteral("Cliente desde 1998"), QStringLiteral("Clientes - Proveedores"),
          QStringLiteral("Ferretería Núñez"), QStringLiteral("1.234,56"),
          QStringLiteral("I.V.A."), QStringLiteral("Comercio menor muebles"),
          QStringLiteral("IVA simpli"), QStringLiteral("9,88")}) {
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString();
    }
    EXPECT_FALSE(texto.contains(QStringLiteral("Cliente Ajeno")));
    // Sections without rows print their headings, the hidden non-resident one too.
    EXPECT_TRUE(texto.contains(QStringLiteral("No Residentes 214")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Módulos Agrarios")));
    EXPECT_FALSE(texto.contains(QStringLiteral("No existen registros.")));
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// A section that cannot be read goes to the error reporter with its name: read again when the
// answer is retry, and the whole card is announced; given up, the sections that could be read
// still print and the card is not announced as sent.
TEST_F(FichaPrueba, ApartadoQueFallaPorElCaminoDeErrores) {
    Cliente(kCodigo, QStringLiteral("Ferretería Núñez"));
    Ficha ficha(kCodigo, Nombre());
    for (int i = 1; i < Ficha::kCajas; ++i)
        ficha.ChOp(i)->setChecked(i == 6);
    ficha.show();
    {
        // Another program holds the data file: the clients and suppliers cannot be read.
        BloqueoExterno bloqueo(RutaDatos(), "BEGIN EXCLUSIVE");
        informador.responder = [&](const InformadorGrabador::Llamada&) {
            bloqueo.soltar();
            return RespuestaError::Reintentar;
        };
        const QString leida = instalacion.dir.ruta(QStringLiteral("reintentada.pdf"));
        guion.responderTexto(leida, QStringLiteral("Imprimir"));
        guion.responder(Respuesta::Aceptar, kFinal);
        QTest::mouseClick(ficha.CmOp(1), Qt::LeftButton);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        ASSERT_EQ(informador.llamadas.size(), 1);
        EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("ListarSubFicha()"));
        EXPECT_EQ(informador.llamadas[0].contexto, QStringLiteral("Clientes - Proveedores"));
        EXPECT_TRUE(TextoPdf(leida).contains(QStringLiteral("Ferretería Núñez")));
    }
    {
        BloqueoExterno bloqueo(RutaDatos(), "BEGIN EXCLUSIVE");
        informador.responder = nullptr;
        const QString sin = instalacion.dir.ruta(QStringLiteral("sin clientes.pdf"));
        guion.responderTexto(sin, QStringLiteral("Imprimir"));
        QTest::mouseClick(ficha.CmOp(1), Qt::LeftButton);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        ASSERT_EQ(informador.llamadas.size(), 2);
        EXPECT_EQ(informador.llamadas[1].contexto, QStringLiteral("Clientes - Proveedores"));
        EXPECT_EQ(guion.textos().count(kFinal), 1);
        bloqueo.soltar();
        const QString texto = TextoPdf(sin);
        EXPECT_TRUE(texto.contains(QStringLiteral("12345678Z")));
        EXPECT_FALSE(texto.contains(QStringLiteral("Ferretería Núñez")));
    }
}

// The card on a machine without printers: the user is told so and offered a PDF file, not the
// error window; declined, nothing is printed and the end is not announced; accepted, the card is
// in the file named, readable by its owner only.
TEST_F(FichaPrueba, SinImpresoraSeOfreceElPdf) {
    const QString ruta = instalacion.dir.ruta(QStringLiteral("ficha sin impresora.pdf"));
    const QString aviso = QStringLiteral(
        "No hay ninguna impresora instalada.\r\r¿Desea guardarlo en un fichero PDF?");
    Ficha ficha(kCodigo, Nombre());
    ficha.OpPortada()->setChecked(true);
    ficha.show();
    guion.ponerImpresoras({});

    guion.responder(Respuesta::No, aviso);
    QTest::mouseClick(ficha.CmOp(1), Qt::LeftButton);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    ASSERT_EQ(guion.mostrados().size(), 1);
    EXPECT_EQ(guion.mostrados()[0].texto, aviso);
    EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Imprimir"));
    EXPECT_FALSE(QFile::exists(ruta));

    guion.responder(Respuesta::Si, aviso);
    guion.responderTexto(ruta, QStringLiteral("Guardar como PDF"));
    guion.responder(Respuesta::Aceptar, kFinal);
    QTest::mouseClick(ficha.CmOp(1), Qt::LeftButton);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
    QFile pdf(ruta);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.permissions() & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    const QString texto = TextoPdf(ruta);
    EXPECT_TRUE(texto.contains(QStringLiteral("FICHA del CONTRIBUYENTE")));
    EXPECT_TRUE(texto.contains(QStringLiteral("12345678Z")));

    // A PDF that cannot be written goes to the error reporter and is not announced as sent.
    const QString perdido = instalacion.dir.ruta(QStringLiteral("no existe/ficha.pdf"));
    guion.responder(Respuesta::Si, aviso);
    guion.responderTexto(perdido, QStringLiteral("Guardar como PDF"));
    const qsizetype antes = guion.mostrados().size();
    QTest::mouseClick(ficha.CmOp(1), Qt::LeftButton);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    // The offer and the file dialog, and no announcement.
    ASSERT_EQ(guion.mostrados().size(), antes + 2);
    EXPECT_EQ(guion.mostrados()[antes].texto, aviso);
    EXPECT_EQ(guion.mostrados()[antes + 1].titulo, QStringLiteral("Guardar como PDF"));
    ASSERT_EQ(informador.llamadas.size(), 1);
    EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("OpImprimir()"));
    EXPECT_EQ(informador.llamadas[0].numero, 75);
    EXPECT_FALSE(QFile::exists(perdido));
}

// The card operation of a record window shows the window's own section in the preview; the
// payees window saves and shows nothing.
TEST_F(FichaPrueba, OperacionFichaDeUnaVentana) {
    InstalarServiciosFicha();
    Cliente(kCodigo, QStringLiteral("Ferretería Núñez"), 12345600);
    QStringList textos;
    {
        AlAbrirse<Informes::VistaPrevia> alAbrirse([&](Informes::VistaPrevia& vista) {
            textos = vista.maquetacion().textos(0);
            vista.reject();
        });
        VentanaFichero v(QStringLiteral("CliPro"), QStringLiteral("Clientes"), 5, kCodigo);
        v.show();
        ASSERT_TRUE(v.abrir());
        QTest::keyClick(v.Cmp(1), Qt::Key_F, Qt::ControlModifier);
    }
    EXPECT_TRUE(textos.contains(QStringLiteral("Clientes - Proveedores")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Ferretería Núñez")));
    EXPECT_TRUE(textos.contains(QStringLiteral("1.234,56")));

    DbDatos.execute(QStringLiteral("INSERT INTO Perceptores190 (Codigo, Nif, Nombre, "
                                   "ClavePercepcion) VALUES (?, ?, ?, ?)"),
                    {kCodigo, QStringLiteral("12345678Z"), QStringLiteral("Perceptor"),
                     QStringLiteral("A")});
    VentanaFichero p(QStringLiteral("Perceptores"), QStringLiteral("Perceptores"), 10, kCodigo);
    p.show();
    ASSERT_TRUE(p.abrir());
    QTest::keyClick(p.Cmp(1), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

TEST(LineaVistaPrevia, TextoRellenoYClave) {
    const QString linea = LineaVistaPrevia(QStringLiteral("Ferretería"), 42);
    EXPECT_EQ(linea.size(), 152);
    EXPECT_TRUE(linea.startsWith(QStringLiteral("   Ferretería ")));
    EXPECT_EQ(ClaveLineaVistaPrevia(linea), QStringLiteral("42"));
    EXPECT_EQ(LineaVistaPrevia(QStringLiteral("  "), 7).left(18), QStringLiteral("   << en blanco >>"));
    // A text too long is cut: the key stays apart from it.
    EXPECT_EQ(ClaveLineaVistaPrevia(LineaVistaPrevia(QString(200, u'x'), 9)), QStringLiteral("9"));
}

// The preview lists each section's records, keeps empty ones disabled and hidden, shows eight
// lines of a long list and answers the folder and key of a double-clicked line.
TEST_F(FichaPrueba, VistaPreviaDeRegistros) {
    for (int i = 0; i < 20; ++i)
        Cliente(kCodigo, i == 3 ? QString() : QStringLiteral("Cliente %1").arg(i));
    Cliente(kOtro, QStringLiteral("Cliente Ajeno"));
    DbDatos.execute(QStringLiteral("INSERT INTO IGIC (Codigo, Descripcion) VALUES (?, ?)"),
                    {kCodigo, QStringLiteral("Hostelería canaria")});
    DbDatos.execute(QStringLiteral("INSERT INTO Socios (Codigo, Apellido1, Nombre) VALUES (?, ?, ?)"),
                    {kCodigo, QStringLiteral("LÓPEZ"), QStringLiteral("Ana")});

    VistaPrevia vista(kCodigo);
    vista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vista));
    EXPECT_EQ(vista.LbCmp(0)->text(), kCodigo);
    EXPECT_EQ(vista.LbCmp(1)->text(), Nombre());

    QListWidget* clientes = vista.Ls(5);
    ASSERT_EQ(clientes->count(), 20);
    EXPECT_TRUE(clientes->isVisible());
    EXPECT_TRUE(vista.Lb(5)->isEnabled());
    EXPECT_EQ(clientes->height(), 8 * clientes->sizeHintForRow(0) + 2 * clientes->frameWidth());
    EXPECT_GT(clientes->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(clientes->currentRow(), 0);
    EXPECT_TRUE(clientes->selectedItems().isEmpty());
    EXPECT_TRUE(clientes->item(3)->text().startsWith(QStringLiteral("   << en blanco >>")));
    // A partner without a second surname still reads.
    ASSERT_EQ(vista.Ls(0)->count(), 1);
    EXPECT_TRUE(vista.Ls(0)->item(0)->text().startsWith(QStringLiteral("   LÓPEZ , Ana")));
    // The IGIC section lists the taxpayer's own activities.
    ASSERT_EQ(vista.Ls(9)->count(), 1);
    EXPECT_TRUE(vista.Ls(9)->item(0)->text().contains(QStringLiteral("Hostelería canaria")));
    for (const int vacia : {1, 2, 3, 4, 6, 7, 8, 10}) {
        SCOPED_TRACE(vacia);
        EXPECT_FALSE(vista.Lb(vacia)->isEnabled());
        EXPECT_FALSE(vista.Ls(vacia)->isVisible());
    }

    QListWidgetItem* item = clientes->item(2);
    const QRect caja = clientes->visualItemRect(item);
    QTest::mouseClick(clientes->viewport(), Qt::LeftButton, {}, caja.center());
    EXPECT_EQ(vista.LbMsg()->text(), QStringLiteral("Cliente 2"));
    QTest::mouseDClick(clientes->viewport(), Qt::LeftButton, {}, caja.center());
    EXPECT_EQ(vista.carpeta(), 5);
    EXPECT_EQ(vista.clave(), ClaveLineaVistaPrevia(item->text()));
    EXPECT_FALSE(vista.clave().isEmpty());
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// A click on a section's caption opens that folder's browse; the IGIC one browses the
// taxpayer's own activities.
TEST_F(FichaPrueba, VistaPreviaEtiquetaAbreElBrw) {
    DbDatos.execute(QStringLiteral("INSERT INTO IGIC (Codigo, Descripcion) VALUES (?, ?)"),
                    {kCodigo, QStringLiteral("Hostelería canaria")});
    QList<PeticionBrw> peticiones;
    Servicios().brwLlamada = [&](const PeticionBrw& p) {
        peticiones.append(p);
        return QStringLiteral("77");
    };
    VistaPrevia vista(kCodigo);
    vista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vista));
    QTest::mouseClick(vista.Lb(1), Qt::LeftButton); // disabled: no browse
    EXPECT_TRUE(peticiones.isEmpty());
    QTest::mouseClick(vista.Lb(9), Qt::LeftButton);
    ASSERT_EQ(peticiones.size(), 1);
    EXPECT_EQ(peticiones.first().nombre, QStringLiteral("ActividadesIGIC"));
    EXPECT_EQ(peticiones.first().codigo, kCodigo);
    EXPECT_EQ(vista.carpeta(), 9);
    EXPECT_EQ(vista.clave(), QStringLiteral("77"));
}

// From a record window: the record is saved first; a client chosen in the preview closes the
// window and the taxpayer window is asked to open the clients folder on it. Leaving the preview
// brings the window back where it was.
TEST_F(FichaPrueba, AbrirVistaPreviaDesdeUnaVentana) {
    const long cliente = Cliente(kCodigo, QStringLiteral("Ferretería Núñez"));
    DbDatos.execute(QStringLiteral("INSERT INTO Representantes (Codigo, Nif, Apellido1, Clase) "
                                   "VALUES (?, ?, ?, ?)"),
                    {kCodigo, QStringLiteral("A1"), QStringLiteral("Uno"),
                     QStringLiteral("1-Presentador")});
    QList<std::pair<int, QString>> abiertas;
    Servicios().abrirCarpeta = [&](int carpeta, const QString& clave) {
        abiertas.append({carpeta, clave});
    };
    VentanaFichero v(QStringLiteral("Representantes"), QStringLiteral("Representantes"), 8,
                     kCodigo);
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    ASSERT_TRUE(v.abrir());
    const QPoint donde = v.pos();
    v.Cmp(1)->setFocus();
    QTest::keyClicks(v.Cmp(1), QStringLiteral("x"));
    v.Cmp(2)->setFocus();
    ASSERT_EQ(Tag(v.LbOp(1)), QStringLiteral("*"));
    {
        AlAbrirse<VistaPrevia> alAbrirse([](VistaPrevia& vista) { vista.CmOp(0)->click(); });
        AbrirVistaPrevia(v, v.recordset());
    }
    EXPECT_EQ(v.pos(), donde);
    EXPECT_TRUE(v.isVisible());
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_EQ(Tag(v.LbOp(1)), QString()); // saved
    {
        AlAbrirse<VistaPrevia> alAbrirse([](VistaPrevia& vista) {
            QListWidget* ls = vista.Ls(5);
            // Laid out on the screen before the user can reach it.
            EXPECT_TRUE(QTest::qWaitFor([ls] { return ls->isVisible() && ls->viewport()->height() > 0; }));
            const QPoint punto = ls->visualItemRect(ls->item(0)).center();
            QTest::mouseClick(ls->viewport(), Qt::LeftButton, {}, punto);
            QTest::mouseDClick(ls->viewport(), Qt::LeftButton, {}, punto);
            if (vista.isVisible()) // not chosen: fail below rather than wait
                vista.reject();
        });
        AbrirVistaPrevia(v, v.recordset());
    }
    EXPECT_FALSE(v.isVisible());
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas.first(), std::make_pair(5, QString::number(cliente)));
}

} // namespace
