// The informative returns written from the form: model 347 by the same record writer as the
// import's direct files, model 349 from its layout's areas of records, each file read back
// against the 2016 designs (tests/fixtures/forms/aeat/347_*.csv, 349_*.csv).

#include "apoyo/apoyo.h"
#include "core/rutinas_gen.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/import/importar_347.h"
#include "forms/import/registros_180.h"
#include "forms/import/registros_190.h"
#include "forms/import/importar_resumenes.h"
#include "forms/import/libro_303.h"
#include "forms/output/salida_informativa.h"
#include "forms/import/paso_importacion.h"
#include "forms/output/borrador.h"
#include "forms/output/diseno_telematico.h"
#include "forms/output/lector_diseno.h"
#include "forms/output/telematico_informativo.h"
#include "entries/acumulacion.h"
#include "forms/output/imprimir.h"
#include "platform/ini/ini.h"
#include "platform/text/texto_telematico.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <QDir>
#include <QFile>

namespace telematico_informativo {
namespace {

// The fields of a record by the design's level-0 positions.
QMap<int, QString> Campos(const QString& registro, const char* diseno) {
    EXPECT_EQ(registro.size(), 500);
    QMap<int, QString> r;
    const QList<CampoOficial> campos = LeerRegistroOficial(QString::fromLatin1(diseno));
    EXPECT_EQ(LongitudRegistro(campos), 500);
    for (const CampoOficial& c : campos) r[c.pos] = registro.mid(c.pos - 1, c.len);
    return r;
}

class Salida347 : public SalidaInformativa {
protected:
    // A client or supplier; without a postal code (nullptr) as one made with only a name.
    void Parte(const char* nif, const char* nombre, const QList<std::pair<const char*, QVariant>>& campos,
               const char* codigoPostal = "08001") {
        QStringList columnas{QStringLiteral("Codigo"), QStringLiteral("Nif"), QStringLiteral("Nombre"),
                             QStringLiteral("CodigoPostal"), QStringLiteral("Baja")};
        QVariantList v{kCodigo303, QString::fromLatin1(nif), QString::fromUtf8(nombre),
                       codigoPostal ? QVariant(QString::fromLatin1(codigoPostal)) : QVariant(),
                       QStringLiteral("Sí")};
        for (const auto& [c, valor] : campos) {
            columnas << QString::fromLatin1(c);
            v << valor;
        }
        QStringList marcas(v.size(), QStringLiteral("?"));
        DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (") + columnas.join(u", ") +
                            QStringLiteral(") VALUES (") + marcas.join(u", ") + u')',
                        v);
    }

    void Importar(const QString& nif) {
        contribuyente = ContribuyentePrueba(false);
        contribuyente.poner(QStringLiteral("Nif"), nif);
        contribuyente.poner(QStringLiteral("TelefonoContacto"), QStringLiteral("931234567"));
        contribuyente.poner(QStringLiteral("PersonaContacto"), QStringLiteral("Núria Puig"));
        impreso = ImpresoCargado();
        ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("347"), QStringLiteral("A"), contribuyente));
        LimpiarParaImportar(impreso);
        ImportacionImpreso datos;
        datos.codigoContribuyente = kCodigo303;
        datos.periodo = QStringLiteral("A");
        datos.codigoModelo = QStringLiteral("347");
        datos.impreso = &impreso;
        FuenteImportacion fuente;
        fuente.datos = &DbDatos;
        fuente.contribuyente = &contribuyente;
        fuente.hoy = QDate(2017, 2, 1);
        ImportarDatosResumenes(datos, fuente);
    }

};

// The draft of all sheets of an imported 347: the sheet of its parties, the sheet of its
// premises and the summary sheet, which the declarant's NIF always fills; the empty sheets are
// left out.
TEST_F(Salida347, ElBorradorDeTodasLasHojasLlevaElResumen) {
    Parte("12345678Z", "VENTAS SL", {{"VolumenVentas", Dinero(4000)}, {"VolumenVentas2T", Dinero(4000)}});
    Parte("11111111H", "INQUILINO", {{"ArrendadoIngresos", Dinero(3600)}, {"ArrendadoIngresos4T", Dinero(3600)},
                                     {"CodigoSituacion", QStringLiteral("1")}, {"ArrendadoNumero", QStringLiteral("7")},
                                     {"ArrendadoCodigoPostal", QStringLiteral("08002")}});
    Importar(QStringLiteral("B12345674"));
    EXPECT_EQ(impreso.campo(33, 5).ValorAlfa, QStringLiteral("B12345674"));
    EXPECT_EQ(HojasBorrador(impreso, QStringLiteral("347"), true, 1), (QList<int>{1, 31, 33}));
}

// One writer: the records the output writes from the imported form are those the direct files
// would hold for the same parties, byte for byte; an owners' community writes no quarters.
TEST_F(Salida347, ElImpresoEscribeLoMismoQueElFicheroDirecto) {
    Parte("12345678Z", "VENTAS SL", {{"VolumenVentas", Dinero(4000)}, {"VolumenVentas2T", Dinero(4000)},
                                     {"ImporteMetalico", Dinero(7000)}});
    Parte("B8765432", "COMPRAS, S.A.", {{"VolumenCompras", Dinero(-1234.5)}, {"VolumenCompras1T", Dinero(-5000)},
                                        {"VolumenCompras3T", Dinero(3765.5)}, {"ArrendadoGastos", Dinero(6000)}});
    Parte("11111111H", "INQUILINO", {{"ArrendadoIngresos", Dinero(3600)}, {"ArrendadoIngresos4T", Dinero(3600)},
                                     {"CodigoSituacion", QStringLiteral("1")}, {"ArrendadoNumero", QStringLiteral("7")},
                                     {"ArrendadoCodigoPostal", QStringLiteral("08002")}});
    for (const char* nif : {"00000000T", "H12345674"}) {
        SCOPED_TRACE(nif);
        Importar(QString::fromLatin1(nif));
        const RegistrosInformativos r = Construir347Impreso(Entorno());
        ASSERT_TRUE(r.errores.isEmpty()) << r.errores.join(u'\n').toStdString();
        PasoImportacion paso;
        const Declaracion347 d = Recoger347(DbDatos, kCodigo303, paso);
        EXPECT_EQ(r.registros, Fichero347(Declarante347De(contribuyente), d.declarados, d.inmuebles));
        ASSERT_EQ(r.registros.size(), 6); // declarant, B, A, A X, B X, premises
        const QMap<int, QString> b = Campos(r.registros[1], "347_type2_declarado.csv");
        EXPECT_EQ(b[101], QStringLiteral("000000000700000"));
        EXPECT_EQ(b[168], nif[0] == 'H' ? QStringLiteral(" 000000000000000") : QStringLiteral(" 000000000400000"));
        const QMap<int, QString> a = Campos(r.registros[2], "347_type2_declarado.csv");
        EXPECT_EQ(a[83], QStringLiteral("N000000000123450"));
        EXPECT_EQ(a[101], QStringLiteral("000000000000000"));
        EXPECT_EQ(Campos(r.registros[5], "347_type2_inmueble.csv")[76], QStringLiteral("I"));
        EXPECT_EQ(Campos(r.registros[0], "347_type1.csv")[9], QString::fromLatin1(nif));
    }
    // Through the writer to the destination: one line per record.
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                    {.titulo = QStringLiteral("Información")});
    PeticionTelematica p = Peticion(QStringLiteral("347"), QStringLiteral("A"), QStringLiteral("00001.347"),
                                    QStringLiteral("destino/"));
    EntornoTelematico e = Entorno();
    const ResultadoTelematico r = PDFImprime32(p, e);
    EXPECT_TRUE(r.terminado);
    EXPECT_FALSE(r.conectarAgencia);
    QFile f(dir.ruta(QStringLiteral("destino/00001.347")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("\r\n"), 6);
    // The entity's PDF (NIF "H...") goes to the informative returns' post, not the batch one;
    // the writer names it and leaves the hand-over, with no notice, to its caller.
    p.opcion = 0;
    const ResultadoTelematico pdf = PDFImprime32(p, e);
    EXPECT_TRUE(pdf.conectarAgencia);
    EXPECT_EQ(pdf.validacion, ValidacionAEAT::Informativa);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(guion.mostrados().size(), 1);
}

// From the entries to the file: sales entered for a client over the threshold (4.500 in three
// quarters) and for one at it (3.005,06), the totals accumulated as when the user leaves the
// taxpayer, the 347 imported and written through the output dialog: one party declared.
TEST_F(Salida347, DeLosAsientosAlFicheroPorElDialogoDeSalida) {
    Parte("12345678Z", "ENCIMA", {});
    Parte("87654321X", "JUSTO", {});
    const auto venta = [&](const char* nif, const QDate& fecha, double importe) {
        DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (Codigo, TipoActividad, NumeroActividad, TipoIG, "
                                       "ClaseMov, Fecha, FechaFactura, NifClienteProveedor, ImporteFactura, "
                                       "Retencion, C3471, RegimenIva) VALUES (?, 'D', 1, 'I', '+', ?, ?, ?, ?, 0, ?, 'G')"),
                        {kCodigo303, fecha, fecha, QString::fromLatin1(nif), Dinero(importe), QStringLiteral("Sí")});
    };
    venta("12345678Z", QDate(2016, 2, 10), 1500);
    venta("12345678Z", QDate(2016, 5, 10), 1500);
    venta("12345678Z", QDate(2016, 11, 10), 1500);
    venta("87654321X", QDate(2016, 6, 1), 3005.06);
    PeticionAcumulacion acumular;
    acumular.codigo = kCodigo303;
    acumular.tipoActividad = QStringLiteral("D");
    acumular.numeroActividad = 1;
    AcumularMovimientos(DbDatos, acumular);
    Importar(QStringLiteral("00000000T"));

    FicheroIni = QStringLiteral("VUB.INI");
    ContextoImprimir contexto;
    contexto.entorno = Entorno();
    contexto.situarContribuyente = [](const QString&) { return true; };
    Imprimir ventana(contexto, QStringLiteral("E00012"), QStringLiteral("A,347,E,1"), QStringLiteral("False"));
    ventana.show();
    ventana.Op(4)->click();
    QDir().mkpath(dir.ruta(QStringLiteral("destino")));
    ventana.Cmp(1)->setText(dir.ruta(QStringLiteral("destino/")));
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."));
    ventana.CmOp(1)->click();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    ASSERT_TRUE(ventana.resultado().terminado);
    QFile f(ventana.resultado().rutaDestino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lineas = f.readAll().split('\n');
    ASSERT_EQ(lineas.size(), 3);
    const QMap<int, QString> d = Campos(QString::fromLatin1(lineas[1]).chopped(1), "347_type2_declarado.csv");
    EXPECT_EQ(d[18], QStringLiteral("12345678Z"));
    EXPECT_EQ(d[82], QStringLiteral("B"));
    EXPECT_EQ(d[83], QStringLiteral(" 000000000450000"));
    EXPECT_EQ(d[136], QStringLiteral(" 000000000150000"));
    EXPECT_EQ(d[168], QStringLiteral(" 000000000150000"));
    EXPECT_EQ(d[200], QStringLiteral(" 000000000000000"));
    EXPECT_EQ(d[232], QStringLiteral(" 000000000150000"));
    EXPECT_EQ(Campos(QString::fromLatin1(lineas[0]).chopped(1), "347_type1.csv")[136], QStringLiteral("000000001"));
    FicheroIni.clear();
}

// A party with a name and no NIF on the form: no file, and the party named.
TEST_F(Salida347, SinNifNoHayFichero) {
    Parte("", "SIN NIF", {{"VolumenVentas", Dinero(4000)}});
    Importar(QStringLiteral("00000000T"));
    const RegistrosInformativos r = Construir347Impreso(Entorno());
    EXPECT_EQ(r.errores, QStringList{QStringLiteral("El declarado SIN NIF no tiene NIF.")});
    EXPECT_TRUE(r.registros.isEmpty());
}

// A resident party without the province of his domicile (a client made with only a name), one
// abroad (province 99) without the country of his residence, or premises without their situation
// (1 to 4) or, in Spain, with a postal code that is not one of five digits beginning with a
// province's, or with neither postal code nor province, are named, and no file is written: from
// the form, the output dialog's notice instead of "ended" and nothing at the destination; past 8
// premises, the import's notice saying that no file was written and no telematic file window.
// One check serves both; the form's refusal names the block ("{lugar}"), the books' the party.
// Premises abroad are written without the Spanish province and postal code.
TEST_F(Salida347, DatosQueFaltanSeNombranSinFichero) {
    struct Caso {
        const char* codigoPostal; // the party's; nullptr: none
        const char* pais;         // the party's country
        const char* situacion;    // of the premises
        const char* codigoLocal;  // the premises'
        const char* error;        // nullptr: the file is written
        const char* escritoLocal; // positions 327 to 333 of the premises record, when written
    };
    const Caso casos[] = {
        {"08001", "", "1", "08002", nullptr, "0808002"},
        {"99", "FR", "4", "", nullptr, "       "}, // abroad, and premises abroad without a postal code
        {"08001", "", "4", "75001", nullptr, "       "}, // premises abroad
        {nullptr, "", "1", "08002",
         "La casilla «Provincia» ({lugar}12345678Z GIL EVA) tiene «00»: el diseño de la AEAT sólo admite 01 a 52 o "
         "99.",
         nullptr},
        {"", "", "1", "08002",
         "La casilla «Provincia» ({lugar}12345678Z GIL EVA) tiene «00»: el diseño de la AEAT sólo admite 01 a 52 o "
         "99.",
         nullptr},
        {"99", "", "4", "",
         "La casilla «País» ({lugar}12345678Z GIL EVA) está en blanco: con «Provincia» 99, el diseño de la AEAT sólo "
         "admite un código de país de la norma ISO 3166-1 que no sea ES.",
         nullptr},
        // Premises in Spain without postal code or province.
        {"99", "FR", "3", "",
         "La casilla «Cód. postal» ({local}12345678Z GIL EVA) está en blanco, y tampoco tiene provincia: un inmueble "
         "en España (situación 1, 2 o 3) lleva su código postal o su provincia.",
         nullptr},
        {"08001", "", "", "08002",
         "La casilla «Situación» ({local}12345678Z GIL EVA) está en blanco: el diseño de la AEAT sólo admite 1, 2, 3 "
         "o 4.",
         nullptr},
        {"08001", "", "5", "08002",
         "La casilla «Situación» ({local}12345678Z GIL EVA) tiene «5»: el diseño de la AEAT sólo admite 1, 2, 3 o 4.",
         nullptr},
        {"08001", "", "2", "08",
         "El código postal del inmueble del arrendatario 12345678Z GIL, EVA no tiene cinco cifras.", nullptr},
        {"08001", "", "1", "75001",
         "El código postal del inmueble del arrendatario 12345678Z GIL, EVA tiene cinco cifras, pero las dos "
         "primeras no son las de una provincia (01 a 52).\nLa casilla «Cód. provincia» ({local}12345678Z GIL EVA) "
         "tiene «75»: el diseño de la AEAT sólo admite 01 a 52 o en blanco.",
         nullptr},
    };
    QStringList ventanas;
    const ServiciosImpreso antes = ServiciosDeImpreso();
    ServiciosDeImpreso().grabaTelema = [&](const QString& modelo, QWidget*) { ventanas << modelo; };
    const QString directo = QDir(DirectorioTemporal()).filePath(QStringLiteral("347.las"));
    // The premises' province and postal code (327 to 333) in the party's premises record of a
    // written file.
    const auto local = [](const QString& ruta) {
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.mid(17, 9) == "12345678Z" && l.mid(75, 1) == "I") {
                EXPECT_EQ(Campos(QString::fromLatin1(l).chopped(1), "347_type2_inmueble.csv")[334],
                          QString(167, u' '));
                return QString::fromLatin1(l.mid(326, 7));
            }
        ADD_FAILURE() << "no premises record in " << ruta.toStdString();
        return QString();
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.error ? c.error : c.situacion);
        // The refusal as each route names the party.
        const auto error = [&](bool formulario) {
            return QString::fromUtf8(c.error)
                .replace(QStringLiteral("{lugar}"), formulario ? QStringLiteral("hoja 1, declarado 1: ") : QString())
                .replace(QStringLiteral("{local}"), formulario ? QStringLiteral("hoja 31, inmueble 1: ") : QString());
        };
        // The party rents premises from the taxpayer without withholding: a declared record and a
        // premises record.
        const auto libro = [&](int otros) {
            DbDatos.execute(QStringLiteral("DELETE FROM ClientesProveedores"));
            Parte("12345678Z", "GIL, EVA",
                  {{"ArrendadoIngresos", Dinero(5000)}, {"CodigoSituacion", QString::fromLatin1(c.situacion)},
                   {"ArrendadoCodigoPostal", QString::fromLatin1(c.codigoLocal)},
                   {"CodigoPais", QString::fromLatin1(c.pais)}},
                  c.codigoPostal);
            for (int n = 1; n <= otros; ++n)
                Parte(QByteArray::number(30000000 + n).append(LetraDni(30000000 + n).toLatin1()).constData(), "OTRO",
                      {{"ArrendadoIngresos", Dinero(4000)}, {"CodigoSituacion", QStringLiteral("1")},
                       {"ArrendadoCodigoPostal", QStringLiteral("08003")}});
        };

        // From the form, through the output dialog's writer.
        libro(0);
        Importar(QStringLiteral("00000000T"));
        const QString destino = dir.ruta(QStringLiteral("destino/00001.347"));
        QFile::remove(destino);
        Dialogos::Guion guion;
        ResponderSalida(guion, QStringLiteral("347"), c.error ? error(true).toUtf8().constData() : nullptr);
        PeticionTelematica p = Peticion(QStringLiteral("347"), QStringLiteral("A"), QStringLiteral("00001.347"),
                                        QStringLiteral("destino/"));
        EntornoTelematico e = Entorno();
        EXPECT_EQ(PDFImprime32(p, e).terminado, !c.error);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(QFile::exists(destino), !c.error);
        if (!c.error) {
            EXPECT_EQ(local(destino), QString::fromLatin1(c.escritoLocal));
        }

        // Nine premises do not fit the form: straight from the books.
        libro(8);
        QFile::remove(directo);
        ventanas.clear();
        Dialogos::Guion directoGuion;
        directoGuion.responder(Dialogos::Respuesta::Aceptar,
                               c.error ? QString(QStringLiteral("El fichero del modelo 347 está incompleto: no "
                                                                "se han podido rellenar estos campos:\n\n") +
                                                 error(false) +
                                                 QStringLiteral("\n\nNo se ha grabado ningún fichero."))
                                       : AvisoDirecto347(),
                               {.titulo = QStringLiteral("Importación")});
        Importar(QStringLiteral("00000000T"));
        EXPECT_TRUE(directoGuion.agotado()) << directoGuion.textos().join(u'\n').toStdString();
        // The one notice: nothing announces a file that is not written.
        EXPECT_EQ(directoGuion.mostrados().size(), 1);
        EXPECT_EQ(QFile::exists(directo), !c.error);
        EXPECT_EQ(ventanas.isEmpty(), c.error != nullptr);
        if (!c.error) {
            EXPECT_EQ(local(directo), QString::fromLatin1(c.escritoLocal));
        }
    }
    ServiciosDeImpreso() = antes;
}

// The declarant's telephone of the 180, 190 and 347 goes to its numeric field (59 to 67) by its
// digits, the blanks and signs typed between them left out; one with a letter or with more or
// fewer than nine digits is named, and the file is not written, rather than cut, zero-filled into
// another number or written with them.
TEST(TelefonoInformativo, PorSusCifrasEnCadaFichero) {
    struct Caso {
        const char* telefono;
        const char* escrito; // nullptr: refused
        const char* motivo;
    };
    const Caso casos[] = {
        {"961 234 567", "961234567", nullptr},
        {"961 23 45 67", "961234567", nullptr},
        {"961-23-45", nullptr, "tiene menos de 9 cifras"},
        {"", "000000000", nullptr},
        {"961 234 5678", nullptr, "tiene más de 9 cifras"},
        {"+34 961234567", nullptr, "tiene caracteres que no son cifras"},
    };
    // Each writer's declarant record and errors for the telephone, and how it names one.
    struct Fichero {
        const char* modelo;
        std::function<std::pair<QStringList, QStringList>(const QString&)> escribir;
    };
    const Fichero ficheros[] = {
        {"180",
         [](const QString& t) {
             Declarante180 d{QStringLiteral("12345678Z"), QStringLiteral("GIL ANA"), t, {}, {}, {}, {}};
             const Fichero180 f = ConstruirFichero180(d, {});
             return std::pair{f.registros, f.errores};
         },
        },
        {"190",
         [](const QString& t) {
             const Fichero190 f =
                 ConstruirFichero190({QStringLiteral("12345678Z"), QStringLiteral("GIL ANA"), t, {}}, {});
             return std::pair{f.registros, f.errores};
         },
        },
        {"347",
         [](const QString& t) {
             Declarante347 d{QStringLiteral("12345678Z"), QStringLiteral("GIL ANA"), t, {}, {}, {}, {}};
             const QStringList errores = Errores347(d, {}, {});
             return std::pair{errores.isEmpty() ? Fichero347(d, {}, {}) : QStringList(), errores};
         },
        },
    };
    for (const Fichero& f : ficheros)
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(f.modelo) + " " + c.telefono);
            const auto [registros, errores] = f.escribir(QString::fromLatin1(c.telefono));
            if (!c.escrito) {
                EXPECT_TRUE(registros.isEmpty());
                EXPECT_EQ(errores, QStringList{QStringLiteral("El teléfono del declarante, «%1», %2.")
                                                   .arg(QString::fromLatin1(c.telefono), QString::fromUtf8(c.motivo))});
                continue;
            }
            ASSERT_TRUE(errores.isEmpty()) << errores.join(u'\n').toStdString();
            ASSERT_FALSE(registros.isEmpty());
            EXPECT_EQ(registros[0].mid(58, 9), QString::fromLatin1(c.escrito));
        }
}

// A party of the 347 whose card has a blank name, or a name of signs only (a person's or an
// entity's), would be written with blank positions 36 to 75 or with no name: declared or
// premises, it is named as a party without NIF is, and no file is written.
TEST(Partes347, SinNombreNoHayFichero) {
    Declarado347 d;
    d.nif = QStringLiteral("B1234567X");
    d.nombre = QStringLiteral("   ");
    d.codigoPostal = QStringLiteral("08001");
    Declarado347 signos = d;
    signos.nif = QStringLiteral("A28000000");
    signos.nombre = QStringLiteral("& -");
    Inmueble347 i;
    i.nif = QStringLiteral("11111111H");
    i.nombre = QStringLiteral(". ,");
    i.situacion = QStringLiteral("1");
    i.codigoPostal = QStringLiteral("08002");
    EXPECT_EQ(Errores347({QStringLiteral("12345678Z"), QStringLiteral("GIL ANA"), {}, {}, {}, {}, {}}, {d, signos},
                         {i}),
              (QStringList{QStringLiteral("El declarado B1234567X no tiene apellidos y nombre o razón social."),
                           QStringLiteral("El declarado A28000000 & - no tiene apellidos y nombre o razón social."),
                           QStringLiteral("El arrendatario 11111111H . , no tiene apellidos y nombre o razón "
                                          "social.")}));
}

// The compiled 349 form typed by hand and written through its installed layout: each filled row
// one record read back against the 2016 designs (NREG-349-2016), the summary counted apart.
class Salida349Compilado : public SalidaInformativa {
protected:
    // The output dialog's 349 file of the loaded form: its notice, the refusal naming the error
    // or the end without one, answered; what reaches the destination (nothing when refused).
    QByteArray Grabar(const char* error) {
        const QString destino = dir.ruta(QStringLiteral("destino/00001.349"));
        QFile::remove(destino);
        Dialogos::Guion guion;
        ResponderSalida(guion, QStringLiteral("349"), error);
        EntornoTelematico e = Entorno();
        EXPECT_EQ(PDFImprime32(Peticion(QStringLiteral("349"), QStringLiteral("1"), QStringLiteral("00001.349"),
                                        QStringLiteral("destino/")),
                               e)
                      .terminado,
                  error == nullptr);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(QFile::exists(destino), error == nullptr);
        QFile f(destino);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The declarant's telephone and the earlier declaration of the 349, typed as text, are written as
// their digits, a telephone as every file writes one; one with another character is named, and
// no file reaches the destination.
TEST_F(Salida349Compilado, TelefonoYDeclaracionAnteriorSoloCifras) {
    struct Caso {
        const char* telefono;
        const char* anterior;
        const char* error; // nullptr: written
    };
    const Caso casos[] = {
        {"93-123 45 67", "349.2016.000.001", nullptr},
        {"93-123 45 6X", "3492016000001",
         "La casilla «Teléfono de contacto» de la hoja 4: el teléfono «93-123 45 6X» tiene caracteres que no son cifras"},
        {"931234567", "349201600000A",
         "La casilla «Número identificativo de la declaración anterior» de la hoja 4: «349201600000A» no es un número: el campo admite sólo cifras, 13 como máximo"},
    };
    contribuyente = ContribuyentePrueba(false);
    contribuyente.poner(QStringLiteral("Nif"), QStringLiteral("B12345674"));
    ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("349"), QStringLiteral("1"), contribuyente));
    impreso.campo(1, 10).ValorAlfa = QStringLiteral("FR");
    impreso.campo(1, 11).ValorAlfa = QStringLiteral("12345678901");
    impreso.campo(1, 12).ValorAlfa = QStringLiteral("SOCIETE GENERALE");
    impreso.campo(1, 13).ValorAlfa = QStringLiteral("E");
    impreso.campo(1, 14).ValorNume = 12000;
    impreso.campo(4, 8).ValorAlfa = QStringLiteral("C");
    const QString destino = dir.ruta(QStringLiteral("destino/00001.349"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.telefono);
        impreso.campo(4, 2).ValorAlfa = QString::fromLatin1(c.telefono);
        impreso.campo(4, 10).ValorAlfa = QString::fromLatin1(c.anterior);
        QFile::remove(destino);
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar,
                        c.error ? AvisoFicheroIncompleto("349", c.error)
                                : QStringLiteral("El proceso de grabación ha terminado."),
                        {.titulo = QStringLiteral("Información")});
        PeticionTelematica p = Peticion(QStringLiteral("349"), QStringLiteral("1"), QStringLiteral("00001.349"),
                                        QStringLiteral("destino/"));
        EntornoTelematico e = Entorno();
        EXPECT_EQ(PDFImprime32(p, e).terminado, !c.error);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(QFile::exists(destino), !c.error);
        if (c.error) continue;
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QMap<int, QString> uno = Campos(QString::fromLatin1(f.readLine()).left(500), "349_type1.csv");
        EXPECT_EQ(uno[59].left(9), QStringLiteral("931234567"));
        EXPECT_EQ(uno[121], QStringLiteral("C "));
        EXPECT_EQ(uno[123], QStringLiteral("3492016000001"));
    }
}

TEST_F(Salida349Compilado, ElFormularioEscribeSusRegistros) {
    contribuyente = ContribuyentePrueba(false);
    contribuyente.poner(QStringLiteral("Nif"), QStringLiteral("B12345674"));
    contribuyente.poner(QStringLiteral("Apellido1"), QStringLiteral("PÉREZ"));
    contribuyente.poner(QStringLiteral("Apellido2"), QStringLiteral("GIL"));
    contribuyente.poner(QStringLiteral("Nombre"), QStringLiteral("ANA"));
    ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("349"), QStringLiteral("1"), contribuyente));
    // The form names the declarant as forms do; the file with blanks only (below).
    EXPECT_EQ(impreso.campo(4, 1).ValorAlfa, QStringLiteral("PÉREZ GIL, ANA"));
    struct Fila {
        int hoja, caja;
        const char* texto;
        double numero;
    };
    const Fila filas[] = {
        // A French operator, key E, 12.000 in the first quarter, and the same one with key A.
        {1, 10, "FR", 0}, {1, 11, "12345678901", 0}, {1, 12, "Société Générale", 0}, {1, 13, "E", 0},
        {1, 14, nullptr, 12000}, {1, 20, "FR", 0}, {1, 21, "12345678901", 0},
        {1, 22, "Société Générale", 0}, {1, 23, "A", 0}, {1, 24, nullptr, 500.25},
        // The fourth quarter of 2015 rectified from 10.000 to 8.000.
        {3, 10, "DE", 0}, {3, 11, "123456789", 0}, {3, 12, "Müller GmbH", 0}, {3, 13, "E", 0},
        {3, 14, "2015", 0}, {3, 15, "4T", 0}, {3, 16, nullptr, 8000}, {3, 17, nullptr, 10000},
        // The summary: period, contact (a person, named in the file as the design names one) and
        // the two typed counts [01] and [03].
        {4, 6, "1T", 0}, {4, 2, "931234567", 0}, {4, 3, "Puig Roca, Núria", 0}, {4, 11, nullptr, 2},
        {4, 13, nullptr, 1}};
    for (const Fila& f : filas) {
        if (f.texto)
            impreso.campo(f.hoja, f.caja).ValorAlfa = QString::fromUtf8(f.texto);
        else
            impreso.campo(f.hoja, f.caja).ValorNume = f.numero;
    }
    ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
    EXPECT_DOUBLE_EQ(impreso.campo(4, 12).ValorNume, 12500.25);
    EXPECT_DOUBLE_EQ(impreso.campo(4, 14).ValorNume, 8000);

    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                    {.titulo = QStringLiteral("Información")});
    PeticionTelematica p = Peticion(QStringLiteral("349"), QStringLiteral("1"), QStringLiteral("00001.349"),
                                    QStringLiteral("destino/"));
    EntornoTelematico e;
    e.impreso = &impreso;
    e.contribuyente = &contribuyente;
    e.carpetaDisenos = QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/");
    e.carpetaTrabajo = dir.ruta(QStringLiteral("trabajo/"));
    QDir().mkpath(e.carpetaTrabajo);
    ASSERT_TRUE(PDFImprime32(p, e).terminado);
    QFile f(dir.ruta(QStringLiteral("destino/00001.349")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList registros = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    if (!registros.isEmpty() && registros.last().isEmpty()) registros.removeLast();
    ASSERT_EQ(registros.size(), 4); // declarant, E, A, rectification

    const QMap<int, QString> uno = Campos(registros[0], "349_type1.csv");
    EXPECT_EQ(uno[1] + uno[2] + uno[5], QStringLiteral("13492016"));
    EXPECT_EQ(uno[9], QStringLiteral("B12345674"));
    EXPECT_EQ(uno[18], QStringLiteral("PEREZ GIL ANA").leftJustified(40));
    EXPECT_EQ(uno[58], QStringLiteral("T"));
    EXPECT_EQ(uno[59], QStringLiteral("931234567") + QStringLiteral("PUIG ROCA NURIA").leftJustified(40));
    EXPECT_EQ(uno[108], QStringLiteral("3490000000000"));
    EXPECT_EQ(uno[121], QStringLiteral("  "));
    EXPECT_EQ(uno[123], QStringLiteral("0000000000000"));
    EXPECT_EQ(uno[136], QStringLiteral("1T"));
    EXPECT_EQ(uno[138], QStringLiteral("000000002"));
    EXPECT_EQ(uno[147], QStringLiteral("000000001250025"));
    EXPECT_EQ(uno[162], QStringLiteral("000000001"));
    EXPECT_EQ(uno[171], QStringLiteral("000000000800000"));
    EXPECT_EQ(uno[186], QStringLiteral(" "));
    EXPECT_EQ(uno[488], QString(13, u' '));

    const char* claves[] = {"E", "A"};
    const char* bases[] = {"0000001200000", "0000000050025"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(claves[i]);
        const QMap<int, QString> op = Campos(registros[1 + i], "349_type2_operador.csv");
        EXPECT_EQ(op[1] + op[2] + op[5] + op[9], QStringLiteral("23492016B12345674"));
        EXPECT_EQ(op[18], QString(58, u' '));
        EXPECT_EQ(op[76], QStringLiteral("FR12345678901    "));
        EXPECT_EQ(op[93], QStringLiteral("SOCIETE GENERALE").leftJustified(40));
        EXPECT_EQ(op[133], QString::fromLatin1(claves[i]));
        EXPECT_EQ(op[134], QString::fromLatin1(bases[i]));
        EXPECT_EQ(op[147], QString(354, u' '));
    }
    const QMap<int, QString> rect = Campos(registros[3], "349_type2_rectificaciones.csv");
    EXPECT_EQ(rect[1] + rect[2] + rect[5] + rect[9], QStringLiteral("23492016B12345674"));
    EXPECT_EQ(rect[76], QStringLiteral("DE123456789      "));
    EXPECT_EQ(rect[93], QStringLiteral("MULLER GMBH").leftJustified(40));
    EXPECT_EQ(rect[133], QStringLiteral("E"));
    EXPECT_EQ(rect[134], QString(13, u' '));
    EXPECT_EQ(rect[147], QStringLiteral("20154T") + QStringLiteral("0000000800000") + QStringLiteral("0000001000000"));
    EXPECT_EQ(rect[179], QString(322, u' '));
}

// A base typed negative on the form, which the design takes without sign (a rectification has its
// own page), is named with its operator and field, and a contact telephone with a letter or short
// of nine digits is named too: the output dialog's notice, and nothing at the destination. A
// telephone typed with blanks or dashes is written by its digits; none at all, zeros.
TEST_F(Salida349Compilado, BaseNegativaYTelefonoSeNombranSinFichero) {
    struct Caso {
        const char* telefono;
        double base;
        const char* error;   // nullptr: written
        const char* escrito; // positions 59 to 67
    };
    const Caso casos[] = {
        {"93-123 45 67", 500, nullptr, "931234567"},
        {"", 500, nullptr, "000000000"},
        {"93-123 45", 500, "La casilla «Teléfono de contacto» de la hoja 4: el teléfono «93-123 45» tiene menos de 9 cifras", nullptr},
        {"931234567", -500,
         "La base imponible del operador FR12345678901 SOCIETE GENERALE es negativa: el diseño de la AEAT "
         "sólo admite importes positivos.",
         nullptr},
        {"93 12 AB", 500, "La casilla «Teléfono de contacto» de la hoja 4: el teléfono «93 12 AB» tiene caracteres que no son cifras", nullptr},
    };
    contribuyente = ContribuyentePrueba(false);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.base);
        impreso = ImpresoCargado();
        ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("349"), QStringLiteral("1"), contribuyente));
        impreso.campo(1, 10).ValorAlfa = QStringLiteral("FR");
        impreso.campo(1, 11).ValorAlfa = QStringLiteral("12345678901");
        impreso.campo(1, 12).ValorAlfa = QStringLiteral("Société Générale");
        impreso.campo(1, 13).ValorAlfa = QStringLiteral("E");
        impreso.campo(1, 14).ValorNume = c.base;
        impreso.campo(4, 6).ValorAlfa = QStringLiteral("1T");
        impreso.campo(4, 2).ValorAlfa = QString::fromLatin1(c.telefono);
        ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
        const QByteArray fichero = Grabar(c.error);
        if (c.error) continue;
        EXPECT_EQ(fichero.mid(58, 9), QByteArray(c.escrito));
    }
}

// An operator row of the form with anything typed is filed whole or named by operator and field:
// its country one of another member state, its NIF number, a name that is not signs alone and
// one of the design's keys. Named, nothing reaches the destination; whole, its record is read
// back against the design and counted in the declarant's.
TEST_F(Salida349Compilado, OperadorIncompletoSeNombraSinFichero) {
    struct Caso {
        const char* pais;
        const char* nif;
        const char* nombre;
        const char* clave;
        const char* error; // nullptr: written
    };
    const Caso casos[] = {
        {"EL", "094.012.345", "Elliniki Emporiki AE", "t", nullptr},
        {"FR", "", "Société Générale", "E", "El operador FR SOCIETE GENERALE no tiene NIF."},
        {"", "12345678901", "Société Générale", "E",
         "El operador 12345678901 SOCIETE GENERALE no tiene código de país."},
        {"ES", "B12345678", "Société Générale", "E",
         "El código de país «ES» del operador ESB12345678 SOCIETE GENERALE (hoja 1, fila 1) no es el de otro Estado "
         "miembro de la UE."},
        {"FR", "12345678901", "Société Générale", "",
         "El operador FR12345678901 SOCIETE GENERALE no tiene clave de operación."},
        {"FR", "12345678901", "Société Générale", "Q",
         "La clave de operación «Q» del operador FR12345678901 SOCIETE GENERALE (hoja 1, fila 1) no es una de E, M, "
         "H, A, T, S o I."},
        {"FR", "12345678901", "&", "E", "El operador FR12345678901 no tiene apellidos y nombre o razón social."},
    };
    contribuyente = ContribuyentePrueba(false);
    contribuyente.poner(QStringLiteral("Nif"), QStringLiteral("B12345674"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.pais) + c.nif + c.clave);
        impreso = ImpresoCargado();
        ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("349"), QStringLiteral("1"), contribuyente));
        impreso.campo(1, 10).ValorAlfa = QString::fromLatin1(c.pais);
        impreso.campo(1, 11).ValorAlfa = QString::fromLatin1(c.nif);
        impreso.campo(1, 12).ValorAlfa = QString::fromUtf8(c.nombre);
        impreso.campo(1, 13).ValorAlfa = QString::fromLatin1(c.clave);
        impreso.campo(1, 14).ValorNume = 12000;
        ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
        const QByteArray fichero = Grabar(c.error);
        if (c.error) continue;
        const QStringList registros = QString::fromLatin1(fichero).split(QStringLiteral("\r\n"));
        ASSERT_GE(registros.size(), 2);
        const QMap<int, QString> uno = Campos(registros[0], "349_type1.csv");
        EXPECT_EQ(uno[138], QStringLiteral("000000001"));
        EXPECT_EQ(uno[147], QStringLiteral("000000001200000"));
        const QMap<int, QString> op = Campos(registros[1], "349_type2_operador.csv");
        EXPECT_EQ(op[1] + op[2] + op[5] + op[9], QStringLiteral("23492016B12345674"));
        EXPECT_EQ(op[18], QString(58, u' '));
        EXPECT_EQ(op[76], QStringLiteral("EL094012345      "));
        EXPECT_EQ(op[93], QStringLiteral("ELLINIKI EMPORIKI AE").leftJustified(40));
        EXPECT_EQ(op[133], QStringLiteral("T"));
        EXPECT_EQ(op[134], QStringLiteral("0000001200000"));
        EXPECT_EQ(op[147], QString(354, u' '));
    }
}

// A minimal 349 form of the program's own numbering and its layout, as the writer reads them:
// operators i (0 to 14) of pages 1 and 2 in boxes 10 + 4i (NIF with its country, 76), 11 + 4i
// (name, 93), 12 + 4i (key, 133) and 13 + 4i (base, 134); rectifications i (0 to 9) of page 3 in
// boxes 10 + 8i to 16 + 8i (NIF, name, key, year at 147, period at 151, rectified base at 153,
// earlier base at 166); page 4 the declarant's NIF (1, at 9), name (2, at 18) and period (3, at
// 136).
class Salida349 : public ::testing::Test {
protected:
    Salida349() {
        impreso.Reiniciar();
        for (int hoja = 1; hoja <= 3; ++hoja) {
            int slot = 0;
            const int bloques = hoja == 3 ? 10 : 15, ancho = hoja == 3 ? 8 : 4;
            for (int i = 0; i < bloques; ++i)
                for (int k = 0; k < ancho; ++k) {
                    CampoImpreso c;
                    const bool numero = (hoja == 3) ? (k == 3 || k >= 5) : k == 3;
                    c.TipoCampo = numero ? u'N' : u'A';
                    impreso.PonerCampo(hoja, slot++, 10 + ancho * i + k, c);
                }
        }
        CampoImpreso nif;
        nif.TipoCampo = u'A';
        nif.ValorAlfa = QStringLiteral("B12345674");
        impreso.PonerCampo(4, 0, 1, nif);
        CampoImpreso nombre;
        nombre.TipoCampo = u'A';
        nombre.ValorAlfa = QStringLiteral("Exportaciones Peñíscola SL");
        impreso.PonerCampo(4, 1, 2, nombre);
        CampoImpreso periodo;
        periodo.TipoCampo = u'A';
        periodo.ValorAlfa = QStringLiteral("1T");
        impreso.PonerCampo(4, 2, 3, periodo);
        impreso.TerminarCarga();
        QString texto;
        for (int hoja = 1; hoja <= 3; ++hoja) {
            texto += QStringLiteral("[Hoja %1]\r\n").arg(hoja);
            const int bloques = hoja == 3 ? 10 : 15, ancho = hoja == 3 ? 8 : 4;
            int n = 1;
            for (int i = 0; i < bloques; ++i) {
                const int b = 10 + ancho * i, x = 500 * i;
                const auto linea = [&](const char* tipo, int casilla, int inicio, int longitud) {
                    texto += QStringLiteral("L%1=%1,0,0,,%2,%3,,0,0,,,,%4,%5,\r\n")
                                 .arg(n++).arg(QString::fromLatin1(tipo)).arg(casilla).arg(x + inicio).arg(longitud);
                };
                linea("A", b, 76, 17);
                linea("A", b + 1, 93, 40);
                linea("A", b + 2, 133, 1);
                if (hoja == 3) {
                    linea("A", b + 3, 147, 4);
                    linea("A", b + 4, 151, 2);
                    linea("N", b + 5, 153, 13);
                    linea("N", b + 6, 166, 13);
                } else {
                    linea("N", b + 3, 134, 13);
                }
            }
        }
        texto += QStringLiteral("[Hoja 4]\r\nNif=1,0,0,,A,1,,0,0,,,,9,9,\r\nNombre=2,0,0,,A,2,,0,0,,,,18,40,\r\n"
                                "Periodo=3,0,0,,A,3,,0,0,,,,136,2,\r\n");
        diseno = DisenoTelematico::Leer(texto, 4);
    }

    void Operador(int hoja, int i, const char* nif, const char* nombre, const char* clave, double base) {
        impreso.campo(hoja, 10 + 4 * i).ValorAlfa = QString::fromLatin1(nif);
        impreso.campo(hoja, 11 + 4 * i).ValorAlfa = QString::fromUtf8(nombre);
        impreso.campo(hoja, 12 + 4 * i).ValorAlfa = QString::fromLatin1(clave);
        impreso.campo(hoja, 13 + 4 * i).ValorNume = base;
    }

    // The first rectification: the fourth quarter of 2015 of a German operator, key E, from
    // 10.000 to 8.000.
    void Rectificacion() {
        impreso.campo(3, 10).ValorAlfa = QStringLiteral("DE123456789");
        impreso.campo(3, 11).ValorAlfa = QStringLiteral("Müller GmbH");
        impreso.campo(3, 12).ValorAlfa = QStringLiteral("E");
        impreso.campo(3, 13).ValorAlfa = QStringLiteral("2015");
        impreso.campo(3, 14).ValorAlfa = QStringLiteral("4T");
        impreso.campo(3, 15).ValorNume = 8000;
        impreso.campo(3, 16).ValorNume = 10000;
    }

    // Every row of pages 1 to 3 as never typed.
    void Vaciar() {
        for (int hoja = 1; hoja <= 3; ++hoja)
            for (int n = 10; n < (hoja == 3 ? 90 : 70); ++n) {
                impreso.campo(hoja, n).ValorAlfa.clear();
                impreso.campo(hoja, n).ValorNume = 0;
            }
    }

    RegistrosInformativos Escribir(int opcion) {
        EntornoTelematico e;
        e.impreso = &impreso;
        e.contribuyente = &contribuyente;
        PeticionTelematica p;
        p.modelo = QStringLiteral("349");
        p.opcion = opcion;
        return Construir349Impreso(p, e, diseno);
    }

    ImpresoCargado impreso;
    RegistroMapa contribuyente;
    DisenoTelematico diseno;
};

// The agency's cases, worked by hand from the design (NREG-349-2016).
TEST_F(Salida349, OperadoresYRectificaciones) {
    // A French operator, key E, 12.000 in the first quarter: one record; count 1, total 12.000.
    Operador(1, 0, "FR12345678901", "Société Générale", "E", 12000);
    RegistrosInformativos r = Escribir(4);
    ASSERT_TRUE(r.errores.isEmpty()) << r.errores.join(u'\n').toStdString();
    ASSERT_EQ(r.registros.size(), 2);
    QMap<int, QString> uno = Campos(r.registros[0], "349_type1.csv");
    EXPECT_EQ(uno[1] + uno[2] + uno[5], QStringLiteral("13492016"));
    EXPECT_EQ(uno[9], QStringLiteral("B12345674"));
    EXPECT_EQ(uno[18], QStringLiteral("EXPORTACIONES PEÑISCOLA SL").leftJustified(40));
    EXPECT_EQ(uno[58], QStringLiteral("T"));
    EXPECT_EQ(uno[136], QStringLiteral("1T"));
    EXPECT_EQ(uno[138], QStringLiteral("000000001"));
    EXPECT_EQ(uno[147], QStringLiteral("000000001200000"));
    EXPECT_EQ(uno[162], QStringLiteral("000000000"));
    QMap<int, QString> op = Campos(r.registros[1], "349_type2_operador.csv");
    EXPECT_EQ(op[1] + op[2] + op[5], QStringLiteral("23492016"));
    EXPECT_EQ(op[76], QStringLiteral("FR12345678901    "));
    EXPECT_EQ(op[93], QStringLiteral("SOCIETE GENERALE").leftJustified(40));
    EXPECT_EQ(op[133], QStringLiteral("E"));
    EXPECT_EQ(op[134], QStringLiteral("0000001200000"));
    EXPECT_EQ(Campos(Escribir(0).registros[0], "349_type1.csv")[58], QStringLiteral("P"));

    // The same operator with keys A and E: two records, and the sixteenth of page 2 its own.
    Operador(2, 14, "FR12345678901", "Société Générale", "A", 500.25);
    r = Escribir(4);
    ASSERT_EQ(r.registros.size(), 3);
    EXPECT_EQ(Campos(r.registros[2], "349_type2_operador.csv")[133], QStringLiteral("A"));
    uno = Campos(r.registros[0], "349_type1.csv");
    EXPECT_EQ(uno[138], QStringLiteral("000000002"));
    EXPECT_EQ(uno[147], QStringLiteral("000000001250025"));

    // A rectification of the fourth quarter of 2015 from 10.000 to 8.000: blank at 134 to 146;
    // counted apart, 8.000 the rectified total.
    Rectificacion();
    r = Escribir(4);
    ASSERT_TRUE(r.errores.isEmpty());
    ASSERT_EQ(r.registros.size(), 4);
    const QMap<int, QString> rect = Campos(r.registros[3], "349_type2_rectificaciones.csv");
    EXPECT_EQ(rect[134], QString(13, u' '));
    EXPECT_EQ(rect[147], QStringLiteral("20154T") + QStringLiteral("0000000800000") + QStringLiteral("0000001000000"));
    uno = Campos(r.registros[0], "349_type1.csv");
    EXPECT_EQ(uno[162], QStringLiteral("000000001"));
    EXPECT_EQ(uno[171], QStringLiteral("000000000800000"));
    EXPECT_EQ(uno[138], QStringLiteral("000000002"));

    // Without its period the rectification is named by its box, and no file.
    impreso.campo(3, 14).ValorAlfa.clear();
    EXPECT_EQ(Escribir(4).errores,
              QStringList{QStringLiteral("La casilla «Período» (hoja 3, rectificación 1: DE123456789 MULLER GMBH) está en "
                                         "blanco: el diseño de la AEAT sólo admite 01 a 12, 1T, 2T, 3T, 4T o 0A.")});
    // Nor is a file ever written without its declarant.
    impreso.campo(3, 14).ValorAlfa = QStringLiteral("4T");
    impreso.campo(4, 1).ValorAlfa.clear();
    EXPECT_EQ(Escribir(4).errores, QStringList{QStringLiteral("Falta el NIF del declarante.")});
}

// Every amount of an operator or rectification record, which the design takes without sign
// ("todos los importes serán positivos"), and the operator's name are there to be filed: a
// negative base, rectified base or base declared before, or an operator without a name, is named
// with the operator and the field, and nothing is written in their place.
TEST_F(Salida349, ImporteNegativoONombreEnBlancoSeNombran) {
    const QString positivos = QStringLiteral(" es negativa: el diseño de la AEAT sólo admite importes positivos.");
    struct Caso {
        const char* nombre;
        std::function<void(ImpresoCargado&)> poner;
        QString error;
    };
    const Caso casos[] = {
        {"base negativa", [](ImpresoCargado& i) { i.campo(1, 13).ValorNume = -500; },
         QStringLiteral("La base imponible del operador FR12345678901 SOCIETE GENERALE") + positivos},
        {"operador sin nombre", [](ImpresoCargado& i) { i.campo(1, 11).ValorAlfa = QStringLiteral("  "); },
         QStringLiteral("El operador FR12345678901 no tiene apellidos y nombre o razón social.")},
        {"base rectificada negativa", [](ImpresoCargado& i) { i.campo(3, 15).ValorNume = -100; },
         QStringLiteral("La base imponible rectificada de la rectificación del operador DE123456789 MULLER GMBH") +
             positivos},
        {"base anterior negativa", [](ImpresoCargado& i) { i.campo(3, 16).ValorNume = -0.5; },
         QStringLiteral("La base imponible declarada anteriormente de la rectificación del operador "
                        "DE123456789 MULLER GMBH") +
             positivos},
        {"rectificación sin nombre", [](ImpresoCargado& i) { i.campo(3, 11).ValorAlfa.clear(); },
         QStringLiteral("La rectificación del operador DE123456789 no tiene apellidos y nombre o razón social.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Operador(1, 0, "FR12345678901", "Société Générale", "E", 12000);
        Rectificacion();
        ASSERT_TRUE(Escribir(4).errores.isEmpty());
        c.poner(impreso);
        EXPECT_EQ(Escribir(4).errores, QStringList{c.error});
    }
}

// A row with anything typed in it, an operator's or a rectification's, is filed whole or named
// by operator (by its row when it has neither NIF nor name) and field, never left out: a country
// code that is not another member state's, no NIF number, a name of signs only, a key outside E,
// M, H, A, T, S and I.
TEST_F(Salida349, FilaIncompletaSeNombra) {
    const QString operador = QStringLiteral("FR12345678901 SOCIETE GENERALE");
    const QString fila = QStringLiteral("El operador de la fila 15 de la hoja 2");
    const QString rectificacion = QStringLiteral("La rectificación del operador de la fila 2 de la hoja 3");
    struct Caso {
        const char* nombre;
        std::function<void(ImpresoCargado&)> poner;
        QStringList errores;
    };
    const Caso casos[] = {
        {"país sin número", [](ImpresoCargado& i) { i.campo(1, 10).ValorAlfa = QStringLiteral("FR"); },
         {QStringLiteral("El operador FR SOCIETE GENERALE no tiene NIF.")}},
        {"sin NIF", [](ImpresoCargado& i) { i.campo(1, 10).ValorAlfa.clear(); },
         {QStringLiteral("El operador SOCIETE GENERALE no tiene código de país."),
          QStringLiteral("El operador SOCIETE GENERALE no tiene NIF.")}},
        {"sólo una base",
         [](ImpresoCargado& i) { i.campo(2, 10 + 4 * 14 + 3).ValorNume = 300; },
         {fila + QStringLiteral(" no tiene código de país."), fila + QStringLiteral(" no tiene NIF."),
          fila + QStringLiteral(" no tiene apellidos y nombre o razón social."),
          fila + QStringLiteral(" no tiene clave de operación.")}},
        {"España", [](ImpresoCargado& i) { i.campo(1, 10).ValorAlfa = QStringLiteral("ES12345678Z"); },
         {QStringLiteral("El código de país «ES» del operador ES12345678Z SOCIETE GENERALE (hoja 1, fila 1) no es el "
                         "de otro Estado miembro de la UE.")}},
        {"fuera de la UE", [](ImpresoCargado& i) { i.campo(1, 10).ValorAlfa = QStringLiteral("US987654"); },
         {QStringLiteral("El código de país «US» del operador US987654 SOCIETE GENERALE (hoja 1, fila 1) no es el de "
                         "otro Estado miembro de la UE.")}},
        {"clave en blanco", [](ImpresoCargado& i) { i.campo(1, 12).ValorAlfa = QStringLiteral(" "); },
         {QStringLiteral("El operador %1 no tiene clave de operación.").arg(operador)}},
        {"clave fuera", [](ImpresoCargado& i) { i.campo(1, 12).ValorAlfa = QStringLiteral("X"); },
         {QStringLiteral("La clave de operación «X» del operador %1 (hoja 1, fila 1) no es una de E, M, H, A, T, S o I.")
              .arg(operador)}},
        {"nombre de signos", [](ImpresoCargado& i) { i.campo(1, 11).ValorAlfa = QStringLiteral("- & ."); },
         {QStringLiteral("El operador FR12345678901 no tiene apellidos y nombre o razón social.")}},
        {"rectificación sin NIF", [](ImpresoCargado& i) { i.campo(3, 10).ValorAlfa.clear(); },
         {QStringLiteral("La rectificación del operador MULLER GMBH no tiene código de país."),
          QStringLiteral("La rectificación del operador MULLER GMBH no tiene NIF.")}},
        {"rectificación de otra clave", [](ImpresoCargado& i) { i.campo(3, 12).ValorAlfa = QStringLiteral("B"); },
         {QStringLiteral("La clave de operación «B» de la rectificación del operador DE123456789 MULLER GMBH (hoja 3, "
                         "fila 1) no es una de E, M, H, A, T, S o I.")}},
        {"rectificación con sólo su ejercicio",
         [](ImpresoCargado& i) { i.campo(3, 18 + 3).ValorAlfa = QStringLiteral("2015"); },
         {rectificacion + QStringLiteral(" no tiene código de país."),
          rectificacion + QStringLiteral(" no tiene NIF."),
          rectificacion + QStringLiteral(" no tiene apellidos y nombre o razón social."),
          rectificacion + QStringLiteral(" no tiene clave de operación."),
          QStringLiteral("La casilla «Período» (hoja 3, rectificación 2) está en blanco: el diseño de la AEAT sólo "
                         "admite 01 a 12, 1T, 2T, 3T, 4T o 0A.")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Vaciar();
        Operador(1, 0, "FR12345678901", "Société Générale", "E", 12000);
        Rectificacion();
        ASSERT_TRUE(Escribir(4).errores.isEmpty());
        c.poner(impreso);
        EXPECT_EQ(Escribir(4).errores, c.errores);
    }
}

} // namespace
} // namespace telematico_informativo
