// Model 180 from the year's rent entries to its file: the lessors and their sums, the summary
// against the four quarterly 115 returns, the records read back against the 2016 design
// (Orden HAP/1732/2014, Annex III; tests/fixtures/forms/aeat/180_type*.csv), one writer for the
// form and the direct file, and what stops the file.

#include "apoyo/apoyo.h"
#include "forms/import/importar_180.h"
#include "forms/import/importar_resumenes.h"
#include "forms/import/libro_303.h"
#include "forms/output/salida_informativa.h"
#include "forms/import/paso_importacion.h"
#include "forms/output/borrador.h"
#include "forms/output/lector_diseno.h"
#include "forms/output/telematico_informativo.h"
#include "core/rutinas_gen.h"
#include "platform/text/cp1252.h"
#include "platform/text/listas_diseno.h"
#include "platform/text/texto_telematico.h"

#include <QDir>
#include <QFile>

namespace telematico_180 {
namespace {

// A record read back by the design's fields: 500 characters, every field checked.
QMap<int, QString> Leer(const QString& registro, const char* diseno) {
    return LeerRegistroComprobado(registro, QString::fromLatin1(diseno), 500);
}

class Salida180 : public SalidaInformativa {
protected:
    Salida180() : antes_(ServiciosDeImpreso()) {}
    ~Salida180() override { ServiciosDeImpreso() = antes_; }

    // A client or supplier record of the taxpayer: NIF, name, postal code and other columns; the
    // premises without a cadastral reference (situation 3) unless told.
    void Cliente(const char* nif, const char* nombre, const char* codigoPostal,
                 const QList<std::pair<const char*, QVariant>>& campos = {}) {
        QList<std::pair<QString, QVariant>> fila{
            {QStringLiteral("Nif"), QString::fromLatin1(nif)},
            {QStringLiteral("Nombre"), QString::fromUtf8(nombre)},
            {QStringLiteral("CodigoPostal"), QString::fromLatin1(codigoPostal)}};
        bool situacion = false;
        for (const auto& [c, v] : campos) {
            fila.append({QString::fromLatin1(c), v});
            situacion = situacion || QByteArray(c) == "CodigoSituacion";
        }
        if (!situacion) fila.append({QStringLiteral("CodigoSituacion"), QStringLiteral("3")});
        Fila(QStringLiteral("ClientesProveedores"), fila);
    }

    // A rent paid (an expense of class "A"); tipo "I" makes it a rent received.
    void Alquiler(const QDate& fecha, const char* nif, double base, double retencion,
                  const char* tipo = "G", const char* clase = "A") {
        DbDatos.execute(
            QStringLiteral("INSERT INTO Movimientos (Codigo, TipoIG, RegimenIva, Fecha, ClaseMov, "
                           "NifClienteProveedor, BaseImponible1, Retencion, Concepto) VALUES "
                           "(?, ?, 'G', ?, ?, ?, ?, ?, 'ALQUILER')"),
            {kCodigo303, QString::fromLatin1(tipo), fecha, QString::fromLatin1(clase),
             nif ? QVariant(QString::fromLatin1(nif)) : QVariant(), Dinero(base), Dinero(retencion)});
    }

    void Titular() {
        contribuyente = ContribuyentePrueba(false);
        contribuyente.poner(QStringLiteral("Nif"), QStringLiteral("12345678Z"));
        contribuyente.poner(QStringLiteral("Apellido1"), QStringLiteral("GARCÍA"));
        contribuyente.poner(QStringLiteral("Apellido2"), QStringLiteral("PÉREZ"));
        contribuyente.poner(QStringLiteral("Nombre"), QStringLiteral("ANA"));
        contribuyente.poner(QStringLiteral("TelefonoContacto"), QStringLiteral("963000000"));
        contribuyente.poner(QStringLiteral("PersonaContacto"), QStringLiteral("Ana García"));
    }

    void Importar180() {
        Titular();
        ImportarImpreso(QStringLiteral("180"), QStringLiteral("A"),
                        {.importar = ImportarDatosResumenes});
    }

    // The four quarters of the year: premises 1 rented from 55555555K at 1.000,00 a month with
    // 190,00 withheld, premises 2 from B76543214 at 600,00 with 114,00 (19 %, RIRPF art. 100);
    // 77777777B paid 500,00 in May (95,00 withheld) and refunded 800,00 in November, a
    // negative base of 300,00 for the year. Left out: a rent received and a professional's
    // invoice with withholding.
    void LibroDelAnyo() {
        Cliente("55555555K", "LÓPEZ RUIZ, JUAN", "28001",
                {{"CodigoSituacion", QStringLiteral("1")},
                 {"ReferenciaCatastral", QStringLiteral("9872023VH5797S0001WX")},
                 {"ArrendadoSiglas", QStringLiteral("CL")},
                 {"ArrendadoDomicilio", QStringLiteral("Mayor")},
                 {"TipoNumero", QStringLiteral("NUM")},
                 {"ArrendadoNumero", QStringLiteral("12")},
                 {"ArrendadoPiso", QStringLiteral("2")},
                 {"ArrendadoPuerta", QStringLiteral("B")},
                 {"ArrendadoPoblacion", QStringLiteral("Madrid")},
                 {"CodigoMunicipio", QStringLiteral("28079")},
                 {"ArrendadoProvincia", QStringLiteral("Madrid")},
                 {"ArrendadoCodigoPostal", QStringLiteral("28013")}});
        Cliente("B76543214", "INMUEBLES DEL TURIA SL", "46001",
                {{"CodigoSituacion", QStringLiteral("3")},
                 {"ArrendadoNumero", QStringLiteral("S/N")},
                 {"ArrendadoCodigoPostal", QStringLiteral("46013")}});
        Cliente("77777777B", "PEÑA SOLER, MARÍA", "08001", {{"ArrendadoCodigoPostal", QStringLiteral("08002")}});
        for (int mes = 1; mes <= 12; ++mes) {
            Alquiler(QDate(2016, mes, 1), "55555555K", 1000, 190);
            Alquiler(QDate(2016, mes, 1), "B76543214", 600, 114);
        }
        Alquiler(QDate(2016, 5, 2), "77777777B", 500, 95);
        Alquiler(QDate(2016, 11, 15), "77777777B", -800, 0);
        Alquiler(QDate(2016, 6, 1), "55555555K", 900, 171, "I");
        Alquiler(QDate(2016, 6, 1), "55555555K", 1000, 150, "G", "F");
    }


private:
    ServiciosImpreso antes_;
};

// Each lessor's base and withholding are his year's rent entries; the summary and the file's
// declarant add up to the four quarterly 115 returns' [02] and [03]; the refund is written with
// "N" before its digits, in the lessor's record and nowhere a "0".
TEST_F(Salida180, ElAnyoDeAlquileresYLosCuatro115) {
    LibroDelAnyo();
    double base115 = 0, retencion115 = 0;
    for (const char* trimestre : {"1", "2", "3", "4"}) {
        Importar(QStringLiteral("115"), QString::fromLatin1(trimestre), false);
        base115 += Casilla(1, 2);
        retencion115 += Casilla(1, 3);
    }
    EXPECT_DOUBLE_EQ(base115, 12000 + 7200 + 500 - 800);
    EXPECT_DOUBLE_EQ(retencion115, 2280 + 1368 + 95);

    Importar180();
    struct Esperado {
        int casilla;
        const char* nif;
        double base, retencion;
    };
    const Esperado esperados[] = {{2, "55555555K", 12000, 2280},
                                  {30, "B76543214", 7200, 1368},
                                  {58, "77777777B", -300, 95}};
    for (const Esperado& e : esperados) {
        SCOPED_TRACE(e.nif);
        EXPECT_EQ(Texto(1, e.casilla), QString::fromLatin1(e.nif));
        EXPECT_DOUBLE_EQ(Casilla(1, e.casilla + 5), e.base);
        EXPECT_DOUBLE_EQ(Casilla(1, e.casilla + 6), 19);
        EXPECT_DOUBLE_EQ(Casilla(1, e.casilla + 7), e.retencion);
    }
    EXPECT_EQ(Texto(1, 86), QString());
    EXPECT_DOUBLE_EQ(Casilla(11, 10), 3);
    EXPECT_DOUBLE_EQ(Casilla(11, 11), base115);
    EXPECT_DOUBLE_EQ(Casilla(11, 12), retencion115);
    EXPECT_EQ(Texto(11, 4), QStringLiteral("GARCIA PEREZ ANA"));

    const RegistrosInformativos r = Construir180Impreso(Entorno());
    ASSERT_TRUE(r.errores.isEmpty()) << r.errores.join(u'\n').toStdString();
    ASSERT_EQ(r.registros.size(), 4);
    const QMap<int, QString> d = Leer(r.registros[0], "180_type1.csv");
    EXPECT_EQ(d[1] + d[2] + d[5], QStringLiteral("11802016"));
    EXPECT_EQ(d[9], QStringLiteral("12345678Z"));
    EXPECT_EQ(d[18].trimmed(), QStringLiteral("GARCIA PEREZ ANA"));
    EXPECT_EQ(d[59].mid(9), QStringLiteral("ANA GARCIA").leftJustified(40));
    EXPECT_EQ(d[58], QStringLiteral("T"));
    EXPECT_EQ(d[59].left(9), QStringLiteral("963000000"));
    EXPECT_EQ(d[108], QStringLiteral("1800000000000"));
    EXPECT_EQ(d[136], QStringLiteral("000000003"));
    EXPECT_EQ(d[145], QString(QStringLiteral(" ") + ImporteOficial(base115, 15, 2)));
    EXPECT_EQ(d[161], ImporteOficial(retencion115, 15, 2));

    const QMap<int, QString> a = Leer(r.registros[1], "180_type2.csv");
    EXPECT_EQ(a[1] + a[2] + a[5], QStringLiteral("21802016"));
    EXPECT_EQ(a[9], QStringLiteral("12345678Z"));
    EXPECT_EQ(a[18], QStringLiteral("55555555K"));
    EXPECT_EQ(a[27], QStringLiteral("         "));
    // A person as the design names him, whatever the card's comma; a company with its own.
    EXPECT_EQ(a[36], QStringLiteral("LOPEZ RUIZ JUAN").leftJustified(40));
    EXPECT_EQ(a[76], QStringLiteral("28"));
    EXPECT_EQ(a[78], QStringLiteral("1"));
    EXPECT_EQ(a[79], QStringLiteral(" 0000001200000"));
    EXPECT_EQ(a[93], QStringLiteral("1900"));
    EXPECT_EQ(a[97], QStringLiteral("0000000228000"));
    EXPECT_EQ(a[110], QStringLiteral("0000"));
    EXPECT_EQ(a[114], QStringLiteral("1"));
    EXPECT_EQ(a[115], QStringLiteral("9872023VH5797S0001WX"));
    const QString direccion = a[135];
    EXPECT_EQ(direccion.mid(0, 5), QStringLiteral("CL   "));
    EXPECT_EQ(direccion.mid(5, 50).trimmed(), QStringLiteral("MAYOR"));
    EXPECT_EQ(direccion.mid(55, 3), QStringLiteral("NUM"));
    EXPECT_EQ(direccion.mid(58, 5), QStringLiteral("12   "));
    EXPECT_EQ(direccion.mid(75, 3), QStringLiteral("2  "));
    EXPECT_EQ(direccion.mid(78, 3), QStringLiteral("B  "));
    EXPECT_EQ(direccion.mid(151, 30).trimmed(), QStringLiteral("MADRID"));
    EXPECT_EQ(direccion.mid(181, 5), QStringLiteral("28079"));
    EXPECT_EQ(direccion.mid(186, 2), QStringLiteral("28"));
    EXPECT_EQ(direccion.mid(188, 5), QStringLiteral("28013"));

    // A number that is not one is left out, not guessed.
    const QMap<int, QString> b = Leer(r.registros[2], "180_type2.csv");
    EXPECT_EQ(b[36], QStringLiteral("INMUEBLES DEL TURIA SL").leftJustified(40));
    EXPECT_EQ(b[114], QStringLiteral("3"));
    EXPECT_EQ(b[135].mid(58, 5), QStringLiteral("     "));
    EXPECT_EQ(b[135].mid(186, 7), QStringLiteral("4646013"));

    const QMap<int, QString> c = Leer(r.registros[3], "180_type2.csv");
    EXPECT_EQ(c[36], QStringLiteral("PEÑA SOLER MARIA").leftJustified(40));
    EXPECT_EQ(c[79], QStringLiteral("N0000000030000"));
    EXPECT_EQ(c[97], QStringLiteral("0000000009500"));
    // A refund names the year its rent accrued: the year's own entries, 2016.
    EXPECT_EQ(c[110], QStringLiteral("2016"));
}

// An entry's three base lines all count in the lessor's base: 100 + 200 + 300.
TEST_F(Salida180, LasTresLineasDeBaseDelApunte) {
    Cliente("55555555K", "LÓPEZ RUIZ, JUAN", "28001");
    DbDatos.execute(
        QStringLiteral("INSERT INTO Movimientos (Codigo, TipoIG, RegimenIva, Fecha, ClaseMov, "
                       "NifClienteProveedor, BaseImponible1, BaseImponible2, BaseImponible3, "
                       "Retencion, Concepto) VALUES (?, 'G', 'G', ?, 'A', '55555555K', ?, ?, ?, "
                       "?, 'ALQUILER')"),
        {kCodigo303, QDate(2016, 3, 1), Dinero(100), Dinero(200), Dinero(300), Dinero(114)});
    Importar180();
    EXPECT_EQ(Texto(1, 2), QStringLiteral("55555555K"));
    EXPECT_DOUBLE_EQ(Casilla(1, 7), 600);
    EXPECT_DOUBLE_EQ(Casilla(1, 9), 114);
}

// One writer: for the same lessors the file from the imported form, the records built straight
// from the books and the direct file's bytes agree.
TEST_F(Salida180, ElImpresoEscribeLoMismoQueElFicheroDirecto) {
    LibroDelAnyo();
    Importar180();
    const RegistrosInformativos r = Construir180Impreso(Entorno());
    ASSERT_TRUE(r.errores.isEmpty()) << r.errores.join(u'\n').toStdString();
    PasoImportacion paso;
    const Declaracion180 d = Recoger180(DbDatos, kCodigo303, paso);
    const Fichero180 directo = ConstruirFichero180(Declarante180De(contribuyente), d.arrendadores);
    EXPECT_EQ(r.registros, directo.registros);
    QString fallo;
    ASSERT_TRUE(Grabar180Directo(Declarante180De(contribuyente), d.arrendadores, dir.ruta(), fallo))
        << fallo.toStdString();
    QFile f(dir.ruta(QStringLiteral("180.LAS")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), CodificarCp1252(QString(r.registros.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))));
    EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

// Through the output dialog's writer to a directory typed in lower case: the copy is made there,
// under the name typed, with one line per record.
TEST_F(Salida180, ElFicheroVaDondeSeEscribio) {
    LibroDelAnyo();
    Importar180();
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                    {.titulo = QStringLiteral("Información")});
    PeticionTelematica p = Peticion(QStringLiteral("180"), QStringLiteral("A"), QStringLiteral("arrend.180"),
                                    QStringLiteral("declaraciones/año 2016/"));
    EntornoTelematico e = Entorno();
    const ResultadoTelematico r = PDFImprime32(p, e);
    EXPECT_TRUE(r.terminado);
    EXPECT_EQ(r.rutaDestino, p.directorio + p.fichero);
    QFile f(p.directorio + p.fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("\r\n"), 4);
    EXPECT_TRUE(guion.agotado());
}

// Past 40 lessors nothing goes on the form (page 10 is not written over): the user is told, the
// whole file is written to the scratch folder and the telematic file window is opened on it.
TEST_F(Salida180, MasDeCuarentaArrendadoresVanAlFichero) {
    for (int n = 1; n <= 41; ++n) {
        const QByteArray nif = QByteArray::number(10000000 + n) + LetraDni(10000000 + n).toLatin1();
        const QByteArray nombre = "ARRENDADOR " + QByteArray::number(n);
        // Premises in Spain, with their province.
        Cliente(nif.constData(), nombre.constData(), "46001", {{"ArrendadoCodigoPostal", QStringLiteral("46001")}});
        Alquiler(QDate(2016, 3, 1), nif.constData(), 100 * n, 19 * n);
    }
    QStringList abiertas;
    ServiciosDeImpreso().grabaTelema = [&](const QString& modelo, QWidget*) { abiertas << modelo; };
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar, AvisoDirecto180(),
                    {.titulo = QStringLiteral("Importación")});
    Importar180();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(abiertas, QStringList{QStringLiteral("180")});
    for (int hoja : {1, 10}) EXPECT_EQ(Texto(hoja, 2), QString()) << hoja;
    EXPECT_DOUBLE_EQ(Casilla(11, 10), 0);

    QFile f(QDir(DirectorioTemporal()).filePath(QStringLiteral("180.LAS")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lineas = f.readAll().split('\n');
    ASSERT_EQ(lineas.size(), 43); // 42 records and the end
    const QMap<int, QString> d = Leer(QString::fromLatin1(lineas[0].chopped(1)), "180_type1.csv");
    EXPECT_EQ(d[136], QStringLiteral("000000041"));
    EXPECT_EQ(d[145], QStringLiteral(" 000000008610000")); // 100 x (1 + ... + 41)
    EXPECT_EQ(d[161], QStringLiteral("000000001635900")); // 19 x 861
    const QMap<int, QString> ultimo = Leer(QString::fromLatin1(lineas[41].chopped(1)), "180_type2.csv");
    EXPECT_EQ(ultimo[18], QStringLiteral("10000041D"));
    EXPECT_EQ(ultimo[79], QStringLiteral(" 0000000410000"));
}

// A lessor with amounts whose NIF or name is missing is named in a notice, never dropped; NIFs
// are one lessor however they were typed.
TEST_F(Salida180, ArrendadoresIncompletosSeNombran) {
    Cliente("1234567L", "LÓPEZ RUIZ, JUAN", "28001");
    Alquiler(QDate(2016, 1, 1), " 1234567l", 1000, 190);
    Alquiler(QDate(2016, 2, 1), "1234567L", 1000, 190);
    Alquiler(QDate(2016, 3, 1), "99999999R", 400, 76);
    Alquiler(QDate(2016, 4, 7), nullptr, 300, 57);
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    AvisoIncompletos180({QStringLiteral("Sin nombre: 99999999R"),
                                         QStringLiteral("Sin NIF: 07/04/2016, ALQUILER")}),
                    {.titulo = QStringLiteral("Importación")});
    Importar180();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(Texto(1, 2), QStringLiteral("1234567L"));
    EXPECT_DOUBLE_EQ(Casilla(1, 7), 2000);
    EXPECT_EQ(Texto(1, 30), QStringLiteral("99999999R"));
    EXPECT_DOUBLE_EQ(Casilla(1, 65), 57);
    EXPECT_DOUBLE_EQ(Casilla(11, 10), 3);
    // The file is refused, naming both.
    const RegistrosInformativos r = Construir180Impreso(Entorno());
    EXPECT_TRUE(r.registros.isEmpty());
    EXPECT_TRUE(r.errores.contains(
        QStringLiteral("El arrendador 99999999R no tiene apellidos y nombre o razón social.")));
    EXPECT_TRUE(r.errores.contains(QStringLiteral("El arrendador número 3 no tiene NIF.")))
        << r.errores.join(u'\n').toStdString();
}

// The form's blocks: the fifth lessor starts page 2 at box 2; a lessor's own postal code of two
// characters leaves his province box empty, one of five gives its first two digits; the draft
// leaves out a sheet whose first name box is empty. The file is not written with a province
// "00": the lessors without one are named.
TEST_F(Salida180, BloquesYCodigosPostales) {
    const char* const cp[] = {"28001", "28", "08001", "  ", "50001"};
    for (int n = 1; n <= 5; ++n) {
        const QByteArray nif = QByteArray::number(20000000 + n) + LetraDni(20000000 + n).toLatin1();
        Cliente(nif.constData(), "NOMBRE", cp[n - 1], {{"ArrendadoCodigoPostal", QStringLiteral("46001")}});
        Alquiler(QDate(2016, 1, n), nif.constData(), 100, 19);
    }
    Importar180();
    EXPECT_DOUBLE_EQ(Casilla(1, 5), 28);
    EXPECT_DOUBLE_EQ(Casilla(1, 33), 0);
    EXPECT_DOUBLE_EQ(Casilla(1, 61), 8);
    EXPECT_DOUBLE_EQ(Casilla(1, 89), 0);
    EXPECT_EQ(Texto(2, 2), QStringLiteral("20000005X"));
    EXPECT_DOUBLE_EQ(Casilla(2, 5), 50);
    EXPECT_DOUBLE_EQ(Casilla(2, 6), 1);
    EXPECT_FALSE(HojaVaciaBorrador(impreso, QStringLiteral("180"), 1));
    EXPECT_FALSE(HojaVaciaBorrador(impreso, QStringLiteral("180"), 2));
    EXPECT_TRUE(HojaVaciaBorrador(impreso, QStringLiteral("180"), 3));
    EXPECT_FALSE(HojaVaciaBorrador(impreso, QStringLiteral("180"), 11));
    const RegistrosInformativos r = Construir180Impreso(Entorno());
    EXPECT_TRUE(r.registros.isEmpty());
    EXPECT_EQ(r.errores,
              (QStringList{QStringLiteral("La casilla «Provincia» (hoja 1, perceptor 2: 20000002F NOMBRE) está en blanco: "
                                          "el diseño de la AEAT sólo admite 01 a 52."),
                           QStringLiteral("La casilla «Provincia» (hoja 1, perceptor 4: 20000004D NOMBRE) está en blanco: "
                                          "el diseño de la AEAT sólo admite 01 a 52.")}));
    impreso.campo(1, 33).ValorNume = 28;
    impreso.campo(1, 89).ValorNume = 8;
    const RegistrosInformativos tecleado = Construir180Impreso(Entorno());
    ASSERT_EQ(tecleado.registros.size(), 6) << tecleado.errores.join(u'\n').toStdString();
    EXPECT_EQ(Leer(tecleado.registros[2], "180_type2.csv")[76], QStringLiteral("28"));
    EXPECT_EQ(Leer(tecleado.registros[3], "180_type2.csv")[76], QStringLiteral("08"));
}

// A lessor without the province of his domicile (his postal code missing or of two characters),
// whose premises have no province or a situation outside the design's list, or whose premises'
// postal code is not of five digits, or of five that do not begin with a province's, is named,
// with the field and the rule it fails, and no file is written: from the form, the output
// dialog's notice instead of "ended" and nothing at the destination; past 40 lessors, the
// import's notice saying that no file was written, before any word of a file, and no telematic
// file window. One check serves both; the form's refusal names the block, the books' the lessor.
TEST_F(Salida180, DatosQueFaltanSeNombranSinFichero) {
    const QString postal = QStringLiteral(
        "El código postal del inmueble del arrendador 55555555K LÓPEZ RUIZ, JUAN no tiene cinco cifras.");
    const QString postalProvincia = QStringLiteral(
        "El código postal del inmueble del arrendador 55555555K LÓPEZ RUIZ, JUAN tiene cinco cifras, "
        "pero las dos primeras no son las de una provincia (01 a 52).");
    // A box outside the design's list, "{bloque}" where the form names the block.
    // The lessor as his record writes him.
    const QString provincia = QStringLiteral(
        "La casilla «Provincia» ({bloque}55555555K LOPEZ RUIZ JUAN) está en blanco: el diseño de la AEAT sólo admite "
        "01 a 52.");
    const QString provinciaLocal = QStringLiteral(
        "La casilla «Cód. prov.» ({bloque}55555555K LOPEZ RUIZ JUAN) está en blanco: el diseño de la AEAT sólo admite "
        "01 a 52.");
    const QString provinciaLocalNo = QStringLiteral(
        "La casilla «Cód. prov.» ({bloque}55555555K LOPEZ RUIZ JUAN) tiene «{valor}»: el diseño de la AEAT sólo admite 01 a "
        "52.");
    const QString situacion = QStringLiteral(
        "La casilla «Situación» ({bloque}55555555K LOPEZ RUIZ JUAN) tiene «5»: el diseño de la AEAT sólo admite 1, 2 "
        "o 3.");
    struct Caso {
        const char* codigoPostal; // the lessor's
        const char* codigoLocal;  // the premises'
        const char* situacion;
        QStringList errores;      // none: the file is written
    };
    const Caso casos[] = {
        {"28001", "28013", "3", {}},
        {"28001", "", "3", {provinciaLocal}},
        {"", "28013", "3", {provincia}},
        {"28", "28013", "3", {provincia}},
        // A premises' province is its postal code's first two digits: a code that is no postal
        // code gives none, or one that is no province's.
        {"28001", "46", "3", {postal, provinciaLocal}},
        {"28001", "99001", "3", {postalProvincia, QString(provinciaLocalNo).replace(QStringLiteral("{valor}"), QStringLiteral("99"))}},
        {"28001", "00001", "3", {postalProvincia, QString(provinciaLocalNo).replace(QStringLiteral("{valor}"), QStringLiteral("00"))}},
        {" ", "460", "3", {postal, provincia}},
        {"28001", "28013", "5", {situacion}},
    };
    QStringList ventanas;
    ServiciosDeImpreso().grabaTelema = [&](const QString& modelo, QWidget*) { ventanas << modelo; };
    const QString directo = QDir(DirectorioTemporal()).filePath(QStringLiteral("180.LAS"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigoPostal) + " / " + c.codigoLocal + " / " + c.situacion);
        const auto errores = [&](const QString& bloque) {
            QStringList r;
            for (const QString& e : c.errores) r << QString(e).replace(QStringLiteral("{bloque}"), bloque);
            return r.join(u'\n');
        };
        const auto libro = [&](int otros) {
            DbDatos.execute(QStringLiteral("DELETE FROM ClientesProveedores"));
            DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
            Cliente("55555555K", "LÓPEZ RUIZ, JUAN", c.codigoPostal,
                    {{"ArrendadoCodigoPostal", QString::fromLatin1(c.codigoLocal)},
                     {"CodigoSituacion", QString::fromLatin1(c.situacion)}});
            Alquiler(QDate(2016, 1, 1), "55555555K", 1000, 190);
            for (int n = 1; n <= otros; ++n) {
                const QByteArray nif = QByteArray::number(30000000 + n) + LetraDni(30000000 + n).toLatin1();
                Cliente(nif.constData(), "OTRO", "46001", {{"ArrendadoCodigoPostal", QStringLiteral("46001")}});
                Alquiler(QDate(2016, 1, 1), nif.constData(), 100, 19);
            }
        };

        // From the form, through the output dialog's writer.
        libro(0);
        Importar180();
        const QString destino = dir.ruta(QStringLiteral("destino/arrend.180"));
        QFile::remove(destino);
        Dialogos::Guion guion;
        if (c.errores.isEmpty())
            guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                            {.titulo = QStringLiteral("Información")});
        else
            guion.responder(Dialogos::Respuesta::Aceptar,
                            QStringLiteral("El fichero del modelo 180 está incompleto: no se han podido rellenar "
                                           "estos campos:\n\n") +
                                errores(QStringLiteral("hoja 1, perceptor 1: ")) +
                                QStringLiteral("\n\nNo se ha grabado ningún fichero en el directorio de destino."),
                            {.titulo = QStringLiteral("Información")});
        PeticionTelematica p =
            Peticion(QStringLiteral("180"), QStringLiteral("A"), QStringLiteral("arrend.180"), QStringLiteral("destino/"));
        EntornoTelematico e = Entorno();
        EXPECT_EQ(PDFImprime32(p, e).terminado, c.errores.isEmpty());
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(QFile::exists(destino), c.errores.isEmpty());

        // Past 40 lessors, straight from the books.
        libro(40);
        QFile::remove(directo);
        ventanas.clear();
        Dialogos::Guion directoGuion;
        if (c.errores.isEmpty())
            directoGuion.responder(Dialogos::Respuesta::Aceptar, AvisoDirecto180(),
                                   {.titulo = QStringLiteral("Importación")});
        else
            directoGuion.responder(Dialogos::Respuesta::Aceptar,
                                   QStringLiteral("El fichero del modelo 180 está incompleto: no se han podido "
                                                  "rellenar estos campos:\n\n") +
                                       errores(QString()) +
                                       QStringLiteral("\n\nNo se ha grabado ningún fichero."),
                                   {.titulo = QStringLiteral("Importación")});
        Importar180();
        EXPECT_TRUE(directoGuion.agotado()) << directoGuion.textos().join(u'\n').toStdString();
        // The one notice: nothing announces a file that is not written.
        EXPECT_EQ(directoGuion.mostrados().size(), 1);
        EXPECT_EQ(QFile::exists(directo), c.errores.isEmpty());
        EXPECT_EQ(ventanas.isEmpty(), !c.errores.isEmpty());
    }
}

// Without a rent in the year: the frame's message and nothing written.
TEST_F(Salida180, SinAlquileres) {
    Alquiler(QDate(2016, 1, 1), "55555555K", 1000, 190, "I");
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("No existen datos para realizar la importación"),
                    {.titulo = QStringLiteral("Importación")});
    Importar180();
    EXPECT_TRUE(guion.agotado());
    EXPECT_EQ(Texto(11, 4), QString());
}

// A table that cannot be read is reported under its name; on "retry" the import goes on where it
// stopped and fills the form.
TEST_F(Salida180, ErrorAlLeerSeInformaYSeReintenta) {
    Cliente("55555555K", "LOPEZ RUIZ JUAN", "28001");
    DbDatos.execute(QStringLiteral("DROP TABLE Movimientos"));
    InformadorGrabador informador;
    informador.responder = [](const InformadorGrabador::Llamada&) {
        DbDatos.execute(QStringLiteral(
            "CREATE TABLE Movimientos (Contador LONG, Codigo TEXT(9), TipoIG TEXT(1), ClaseMov TEXT(1), "
            "Fecha DATETIME, NifClienteProveedor TEXT(9), ContadorClienteProveedor LONG, "
            "BaseImponible1 CURRENCY, BaseImponible2 CURRENCY, BaseImponible3 CURRENCY, Retencion CURRENCY, "
            "NumeroFactura TEXT(10), SerieFactura TEXT(10), Concepto TEXT(50), Comentario TEXT(50), ClaveCriterioCaja TEXT(1), "
            "FechaCobroCriterioCaja DATETIME)"));
        DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (Contador, Codigo, TipoIG, ClaseMov, Fecha, "
                                       "NifClienteProveedor, BaseImponible1, Retencion) VALUES "
                                       "(1, ?, 'G', 'A', ?, '55555555K', ?, ?)"),
                        {kCodigo303, QDate(2016, 3, 1), Dinero(1000), Dinero(190)});
        return RespuestaError::Reintentar;
    };
    Importar180();
    ASSERT_EQ(informador.llamadas.size(), 1);
    EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("ICargarValImportar()"));
    EXPECT_EQ(informador.llamadas[0].contexto, QStringLiteral("Movimientos"));
    EXPECT_EQ(Texto(1, 2), QStringLiteral("55555555K"));
    EXPECT_DOUBLE_EQ(Casilla(1, 9), 190);
}

// The file as the program writes it: the writer's records, refused with the writer's errors and
// then those of the design's lists and rules.
Fichero180 Escrito180(const Declarante180& declarante, const QList<Arrendador180>& arrendadores) {
    Fichero180 f = ConstruirFichero180(declarante, arrendadores);
    f.errores += ComprobarListasDiseno(QStringLiteral("180"), ConLugares(f.escritos));
    if (!f.errores.isEmpty()) f.registros.clear();
    return f;
}

// What the writer refuses, naming lessor and field, and what it writes signed: never a cut
// number, never a "0" for a sign.
// The premises' address, each part at its own position of the lessor's record: the town
// (locality) and the municipality are two fields.
TEST(Fichero180, DireccionDelLocalCampoACampo) {
    Declarante180 declarante;
    declarante.nif = QStringLiteral("12345678Z");
    declarante.nombre = QStringLiteral("GARCIA PEREZ ANA");
    Arrendador180 a;
    a.nif = QStringLiteral("55555555K");
    a.nombre = QStringLiteral("LOPEZ RUIZ JUAN");
    a.base = Importe::desdeEntero(1000);
    a.porcentaje = Importe::desdeEntero(19);
    a.retencion = Importe::desdeEntero(190);
    a.situacion = QStringLiteral("1");
    a.provincia = QStringLiteral("46");
    a.modalidad = QStringLiteral("1");
    struct Campo {
        QString Arrendador180::*campo;
        int posicion, longitud;
        const char* valor;
    } campos[] = {
        {&Arrendador180::tipoVia, 135, 5, "CL"},
        {&Arrendador180::via, 140, 50, "MAYOR"},
        {&Arrendador180::tipoNumero, 190, 3, "NUM"},
        {&Arrendador180::numero, 193, 5, "12"},
        {&Arrendador180::calificador, 198, 3, "BIS"},
        {&Arrendador180::bloque, 201, 3, "B1"},
        {&Arrendador180::portal, 204, 3, "P2"},
        {&Arrendador180::escalera, 207, 3, "E3"},
        {&Arrendador180::piso, 210, 3, "4"},
        {&Arrendador180::puerta, 213, 3, "D"},
        {&Arrendador180::complemento, 216, 40, "JUNTO AL MERCADO"},
        {&Arrendador180::localidad, 256, 30, "EL GRAO"},
        {&Arrendador180::municipio, 286, 30, "VALENCIA"},
        {&Arrendador180::codigoMunicipio, 316, 5, "46250"},
        {&Arrendador180::codigoProvincia, 321, 2, "46"},
        {&Arrendador180::codigoPostal, 323, 5, "46024"},
    };
    for (const Campo& c : campos) a.*c.campo = QString::fromLatin1(c.valor);
    const Fichero180 f = Escrito180(declarante, {a});
    ASSERT_TRUE(f.errores.isEmpty()) << f.errores.join(u'\n').toStdString();
    ASSERT_EQ(f.registros.size(), 2);
    Leer(f.registros[1], "180_type2.csv");
    for (const Campo& c : campos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(f.registros[1].mid(c.posicion - 1, c.longitud),
                  QString::fromLatin1(c.valor).leftJustified(c.longitud));
    }
}

TEST(Fichero180, SignosYLimites) {
    Declarante180 declarante;
    declarante.nif = QStringLiteral("12345678Z");
    declarante.nombre = QStringLiteral("GARCIA PEREZ ANA");
    const auto arrendador = [](const char* base, const char* retencion) {
        Arrendador180 a;
        a.nif = QStringLiteral("55555555K");
        a.nombre = QStringLiteral("LOPEZ RUIZ JUAN");
        a.base = *Importe::desdeTexto(QString::fromLatin1(base));
        a.retencion = *Importe::desdeTexto(QString::fromLatin1(retencion));
        a.porcentaje = Importe::desdeEntero(19);
        a.situacion = QStringLiteral("1");
        a.provincia = QStringLiteral("28");
        return a;
    };
    struct Caso {
        const char* base;
        const char* retencion;
        const char* signoYBase;  // positions 79 to 92; nullptr: refused
        const char* declarante;  // positions 145 to 160
        const char* error;
    };
    const Caso casos[] = {
        {"1000", "190", " 0000000100000", " 000000000100000", nullptr},
        {"-300.004", "0", "N0000000030000", "N000000000030000", nullptr},
        {"-0.004", "0", " 0000000000000", " 000000000000000", nullptr},
        {"99999999999.99", "0", " 9999999999999", " 009999999999999", nullptr},
        {"100000000000", "0", nullptr, nullptr,
         "La base de retenciones del arrendador 55555555K LOPEZ RUIZ JUAN no cabe en el fichero."},
        {"-100000000000", "0", nullptr, nullptr,
         "La base de retenciones del arrendador 55555555K LOPEZ RUIZ JUAN no cabe en el fichero."},
        {"1000", "-190", nullptr, nullptr,
         "La retención del arrendador 55555555K LOPEZ RUIZ JUAN es negativa."},
        {"1000", "100000000000", nullptr, nullptr,
         "La retención del arrendador 55555555K LOPEZ RUIZ JUAN no cabe en el fichero."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.base) + " " + c.retencion);
        const Fichero180 f = ConstruirFichero180(declarante, {arrendador(c.base, c.retencion)});
        if (!c.signoYBase) {
            EXPECT_TRUE(f.registros.isEmpty());
            EXPECT_EQ(f.errores, QStringList{QString::fromUtf8(c.error)});
            continue;
        }
        ASSERT_TRUE(f.errores.isEmpty()) << f.errores.join(u'\n').toStdString();
        ASSERT_EQ(f.registros.size(), 2);
        EXPECT_EQ(f.registros[1].mid(78, 14), QString::fromLatin1(c.signoYBase));
        EXPECT_EQ(f.registros[0].mid(144, 16), QString::fromLatin1(c.declarante));
    }
    // Sums that no longer fit the declarant's fields stop the file too.
    QList<Arrendador180> muchos(101, arrendador("99999999999.99", "99999999999.99"));
    const Fichero180 f = ConstruirFichero180(declarante, muchos);
    EXPECT_TRUE(f.registros.isEmpty());
    EXPECT_TRUE(f.errores.contains(QStringLiteral("La suma de las bases de retenciones no cabe en el fichero.")));
    EXPECT_TRUE(f.errores.contains(QStringLiteral("La suma de las retenciones no cabe en el fichero.")));
    // Without the declarant's NIF there is no file.
    EXPECT_EQ(ConstruirFichero180({}, {arrendador("1", "0")}).errores,
              QStringList{QStringLiteral("Falta el NIF del declarante.")});
}

// The premises' situation must be 1, 2 or 3, and a refund ("N") carries four digits of the year
// its rent accrued (the one typed, else the fiscal year's); a year that is no year stops the file.
TEST(Fichero180, SituacionYEjercicioDeDevengo) {
    Declarante180 declarante;
    declarante.nif = QStringLiteral("12345678Z");
    declarante.nombre = QStringLiteral("GARCIA PEREZ ANA");
    struct Caso {
        const char* situacion;
        const char* base;
        const char* devengo;
        const char* escrito; // positions 110 to 113; nullptr: refused
        const char* error;
    };
    const Caso casos[] = {
        {"1", "1000", "", "0000", nullptr},
        {"2", "1000", "2015", "2015", nullptr},
        {"3", "-300", "", "2016", nullptr},
        {"3", "-300", "2014", "2014", nullptr},
        {"", "1000", "", nullptr,
         "La casilla «Situación» (55555555K LOPEZ RUIZ JUAN) está en blanco: el diseño de la AEAT sólo admite 1, 2 "
         "o 3."},
        {"4", "1000", "", nullptr,
         "La casilla «Situación» (55555555K LOPEZ RUIZ JUAN) tiene «4»: el diseño de la AEAT sólo admite 1, 2 o 3."},
        {"1", "-300", "15", nullptr,
         "El ejercicio de devengo del arrendador 55555555K LOPEZ RUIZ JUAN no es un año válido."},
        {"1", "-300", "2017", nullptr,
         "El ejercicio de devengo del arrendador 55555555K LOPEZ RUIZ JUAN no es un año válido."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.situacion) + " " + c.base + " " + c.devengo);
        Arrendador180 a;
        a.nif = QStringLiteral("55555555K");
        a.nombre = QStringLiteral("LOPEZ RUIZ JUAN");
        a.base = *Importe::desdeTexto(QString::fromLatin1(c.base));
        a.porcentaje = Importe::desdeEntero(19);
        a.situacion = QString::fromLatin1(c.situacion);
        a.provincia = QStringLiteral("28");
        a.modalidad = QStringLiteral("1");
        a.codigoProvincia = QStringLiteral("28");
        a.ejercicioDevengo = QString::fromLatin1(c.devengo);
        const Fichero180 f = Escrito180(declarante, {a});
        if (!c.escrito) {
            EXPECT_TRUE(f.registros.isEmpty());
            EXPECT_EQ(f.errores, QStringList{QString::fromUtf8(c.error)});
            continue;
        }
        ASSERT_EQ(f.registros.size(), 2) << f.errores.join(u'\n').toStdString();
        const QMap<int, QString> r = Leer(f.registros[1], "180_type2.csv");
        EXPECT_EQ(r[110], QString::fromLatin1(c.escrito));
        EXPECT_EQ(r[114], QString::fromLatin1(c.situacion));
    }
}

// The numeric fields typed as text or taken from a box that a paste can make negative: the
// telephone and the earlier declaration written as their digits, or the file refused naming the
// field and the value; the kind of rent only 1 or 2, the accrual year only four digits.
TEST(Fichero180, CamposNumericosSinSignoNiLetras) {
    struct Caso {
        const char* telefono;
        const char* anterior;  // of a substitutive declaration, the one the design gives it to
        const char* modalidad;
        const char* devengo;   // of a refund
        const char* error;     // nullptr: written
    };
    const Caso casos[] = {
        {"961 234 567", "1800000000123", "2", "2015", nullptr},
        {"(96) 123-45-67", "180.000.000.0123", "2", "", nullptr},
        // An empty kind of rent is named, never written as a 1.
        {"961234567", "1800000000123", "", "", "La casilla «Modalidad» (55555555K LOPEZ RUIZ JUAN) está en blanco: "
                                               "el diseño de la AEAT sólo admite 1 o 2."},
        {"96123456A", "1800000000123", "1", "", "El teléfono del declarante, «96123456A», tiene "
                                                "caracteres que no son cifras."},
        {"+34 961234567", "1800000000123", "1", "", "El teléfono del declarante, «+34 961234567», "
                                                    "tiene caracteres que no son cifras."},
        {"961234567", "18000000001-3", "1", "", "El número de la declaración anterior, "
                                                "«18000000001-3», no es un número: el campo admite "
                                                "sólo cifras, 13 como máximo."},
        {"961234567", "1800000000123", "3", "", "La casilla «Modalidad» (55555555K LOPEZ RUIZ JUAN) tiene «3»: "
                                                "el diseño de la AEAT sólo admite 1 o 2."},
        {"961234567", "1800000000123", "-1", "", "La casilla «Modalidad» (55555555K LOPEZ RUIZ JUAN) tiene «-»: "
                                                 "el diseño de la AEAT sólo admite 1 o 2."},
        {"961234567", "1800000000123", "1", "-201", "El ejercicio de devengo del arrendador "
                                                    "55555555K LOPEZ RUIZ JUAN no es un año válido."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.telefono) + " " + c.anterior + " " + c.modalidad + " " + c.devengo);
        Declarante180 declarante;
        declarante.nif = QStringLiteral("12345678Z");
        declarante.nombre = QStringLiteral("GARCIA PEREZ ANA");
        declarante.telefono = QString::fromLatin1(c.telefono);
        declarante.sustitutiva = u'S';
        declarante.declaracionAnterior = QString::fromLatin1(c.anterior);
        Arrendador180 a;
        a.nif = QStringLiteral("55555555K");
        a.nombre = QStringLiteral("LOPEZ RUIZ JUAN");
        a.base = Importe::desdeEntero(-300);
        a.porcentaje = Importe::desdeEntero(19);
        a.situacion = QStringLiteral("1");
        a.provincia = QStringLiteral("28");
        a.codigoProvincia = QStringLiteral("28");
        a.modalidad = QString::fromLatin1(c.modalidad);
        a.ejercicioDevengo = QString::fromLatin1(c.devengo);
        const Fichero180 f = Escrito180(declarante, {a});
        if (c.error) {
            EXPECT_TRUE(f.registros.isEmpty());
            EXPECT_EQ(f.errores, QStringList{QString::fromUtf8(c.error)});
            continue;
        }
        ASSERT_EQ(f.registros.size(), 2) << f.errores.join(u'\n').toStdString();
        const QMap<int, QString> d = LeerRegistroComprobado(f.registros[0], QStringLiteral("180_type1.csv"), 500);
        EXPECT_EQ(d[59].left(9), QStringLiteral("961234567"));
        EXPECT_EQ(d[123], QStringLiteral("1800000000123"));
        const QMap<int, QString> r = Leer(f.registros[1], "180_type2.csv");
        EXPECT_EQ(r[78], QString::fromLatin1(c.modalidad));
    }
}

} // namespace
} // namespace telematico_180
