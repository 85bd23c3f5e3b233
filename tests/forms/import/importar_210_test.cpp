// The non-residents' return 210 imported from the taxpayer's non-resident income record into the
// form the build compiled, through the frame of the summaries, and recalculated as the window
// does after an import.

#include "forms/engine/impreso_almacenado.h"
#include "forms/import/importar_210.h"
#include "forms/import/importar_resumenes.h"
#include "forms/import/libro_303.h"

namespace importar_210 {
namespace {

// Every error is answered "give up" and recorded.
class Informes210 : public InformadorErrores {
public:
    Informes210() : anterior_(InformadorErroresActual()) { InstalarInformadorErrores(this); }
    ~Informes210() override { InstalarInformadorErrores(anterior_); }
    int tratar(const QString&, const QString&, const QString& contexto,
               const ErrorSistema&) override {
        contextos << contexto;
        return RespuestaError::Otro;
    }
    QStringList contextos;

private:
    InformadorErrores* anterior_;
};

// A non-resident taxpayer living in France, as the taxpayers' table holds it.
RegistroMapa NoResidente(const char* nombre = "PIERRE") {
    return RegistroMapa{
        {QStringLiteral("Nif"), QStringLiteral("X1234567L")},
        {QStringLiteral("Apellido1"), QStringLiteral("DUPONT")},
        {QStringLiteral("Apellido2"), QStringLiteral("MARTIN")},
        {QStringLiteral("Nombre"), QString::fromLatin1(nombre)},
        {QStringLiteral("Siglas"), QStringLiteral("CL ")},
        {QStringLiteral("Domicilio"), QStringLiteral("MAYOR ")},
        {QStringLiteral("Numero"), QStringLiteral("5")},
        {QStringLiteral("Poblacion"), QStringLiteral("SORIA")},
        {QStringLiteral("Provincia"), QStringLiteral("SORIA")},
        {QStringLiteral("CodigoPostal"), QStringLiteral("42001")},
        {QStringLiteral("CodigoPais"), QStringLiteral("FR")},
        {QStringLiteral("IvaMensual"), QStringLiteral("No")}};
}

class Libro210 : public Libro303 {
protected:
    // A non-resident income record: the foreign code, the property's address, its cadastral
    // value, the imputed income, the rate and the withholdings, and the representative's NIF.
    void Renta(const char* nif, const char* domicilio, double catastral, double base, double tipo,
               double retenciones = 0, const char* representante = "") {
        DbDatos.execute(
            QStringLiteral("INSERT INTO [Datos 214] (Codigo, Nif, Siglas, Domicilio, Numero, "
                           "CodigoPostal, Poblacion, Nume1, Nume2, PorcentajeGravamen, Nume3, "
                           "CodigoRepresentante) VALUES (?, ?, 'AV', ?, '12', '03001', "
                           "'ALICANTE', ?, ?, ?, ?, ?)"),
            {kCodigo303, QString::fromLatin1(nif), QString::fromUtf8(domicilio), Dinero(catastral),
             Dinero(base), Dinero(tipo), Dinero(retenciones), QString::fromLatin1(representante)});
    }

    void Representante(const char* clase, const char* nif, const char* nombre) {
        DbDatos.execute(
            QStringLiteral("INSERT INTO Representantes (Codigo, Clase, Nif, Apellido1, "
                           "Apellido2, Nombre, Siglas, Domicilio, Numero, CodigoPostal, "
                           "Poblacion, Provincia) VALUES (?, ?, ?, 'RUIZ', 'SOLER', ?, 'PZ', "
                           "'ESPAÑA', '1', '28001', 'MADRID', 'MADRID')"),
            {kCodigo303, QString::fromLatin1(clase), QString::fromLatin1(nif),
             QString::fromLatin1(nombre)});
    }

    // The window's import of the yearly form: loaded, cleared, imported and recalculated.
    void Importar210(const RegistroMapa& quien = NoResidente()) {
        contribuyente = quien;
        ImportarImpreso(QStringLiteral("210"), QStringLiteral("A"),
                        {.importar = ImportarDatosResumenes,
                         .hoy = QDate(2016, 9, 14),
                         .pathDatos = QString()});
    }
};

// The imputed income of a property with a cadastral value of 100.000 revised in the last ten
// years: 1,1 % of it (art. 85.1 Ley 35/2006 del IRPF, by art. 24.5 of the Ley del Impuesto sobre
// la Renta de no Residentes, RDLeg 5/2004) is a base of 1.100. The quota is the base times the
// rate (art. 25.1), rounded once: for income accrued on 31-12-2015, 24 % in general and 19,5 %
// for a resident of another EU or EEA state (art. 25.1 a) as worded for 2015 by Real Decreto-ley
// 9/2015, art. 3, for income accrued from 12 July 2015).
TEST_F(Libro210, RentaImputadaDeUnInmuebleUrbano) {
    struct Caso {
        const char* que;
        double catastral, base, tipo, retenciones;
        double cuota, resultado;
    };
    const Caso casos[] = {
        {"residente fuera de la UE, 24 %", 100000, 1100, 24, 0, 264, 264},
        {"residente en la UE, 19,5 %", 100000, 1100, 19.5, 0, 214.5, 214.5},
        // 1.234,56 × 19,5 % = 240,7392: the cent once, from the exact product.
        {"con retenciones, un redondeo", 112232.73, 1234.56, 19.5, 40, 240.74, 200.74},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        DbDatos.execute(QStringLiteral("DELETE FROM [Datos 214]"));
        SinErrores sinErrores;
        Renta("FR7781234", "DE LA ESTACIÓN", c.catastral, c.base, c.tipo, c.retenciones);
        Importar210();
        EXPECT_DOUBLE_EQ(Casilla(1, 48), c.base);
        EXPECT_DOUBLE_EQ(Casilla(1, 60), c.tipo);
        EXPECT_DOUBLE_EQ(Casilla(1, 65), c.retenciones);
        EXPECT_DOUBLE_EQ(Casilla(1, 66), c.cuota);
        EXPECT_DOUBLE_EQ(Casilla(1, 67), c.resultado);
    }
    // The income: where the property lies, the country, type "02" and the euro's code.
    EXPECT_EQ(Texto(1, 44), QStringLiteral("AV DE LA ESTACIÓN 12 03001 ALICANTE"));
    EXPECT_EQ(Texto(1, 45), QStringLiteral("FR"));
    EXPECT_EQ(Texto(1, 46), QStringLiteral("02"));
    // ISO 4217: 978 is the euro; 954 was the European Currency Unit, withdrawn in 1999.
    EXPECT_EQ(Texto(1, 47), QStringLiteral("978"));
    EXPECT_EQ(Texto(2, 18), QStringLiteral("FR"));
    // Accrued on 31 December 2015; signed on the day of the import.
    EXPECT_DOUBLE_EQ(Casilla(1, 3), 31);
    EXPECT_DOUBLE_EQ(Casilla(1, 4), 12);
    EXPECT_DOUBLE_EQ(Casilla(1, 5), 2015);
    EXPECT_DOUBLE_EQ(Casilla(1, 69), 14);
    EXPECT_EQ(Texto(1, 70), QStringLiteral("SEPTIEMBRE"));
    EXPECT_DOUBLE_EQ(Casilla(1, 71), 2016);
    // The taxpayer presents it and is its taxpayer, with the foreign code of the record.
    struct Bloque {
        int nif, fisica, nombre, domicilio, numero, poblacion, provincia;
    };
    for (const Bloque& b : {Bloque{6, 7, 8, 9, 10, 11, 12}, Bloque{20, 21, 22, 24, 25, 26, 27}}) {
        SCOPED_TRACE(b.nif);
        EXPECT_EQ(Texto(1, b.nif), QStringLiteral("X1234567L"));
        EXPECT_EQ(Texto(1, b.fisica), QStringLiteral("F"));
        EXPECT_EQ(Texto(1, b.nombre), QStringLiteral("DUPONT MARTIN, PIERRE"));
        EXPECT_EQ(Texto(1, b.domicilio), QStringLiteral("CL MAYOR"));
        EXPECT_EQ(Texto(1, b.numero), QStringLiteral("5"));
        EXPECT_EQ(Texto(1, b.poblacion), QStringLiteral("SORIA"));
        EXPECT_EQ(Texto(1, b.provincia), QStringLiteral("SORIA"));
    }
    EXPECT_EQ(Texto(1, 13), QStringLiteral("42001"));
    EXPECT_EQ(Texto(1, 23), QStringLiteral("FR7781234"));
    EXPECT_EQ(Texto(1, 28), QString());
}

// A taxpayer without a first name: the two surnames, without the comma.
TEST_F(Libro210, SinNombreSinComa) {
    SinErrores sinErrores;
    Renta("FR1", "SOL", 50000, 550, 24);
    Importar210(NoResidente(""));
    EXPECT_EQ(Texto(1, 8), QStringLiteral("DUPONT MARTIN"));
    EXPECT_EQ(Texto(1, 22), QStringLiteral("DUPONT MARTIN"));
}

// One return declares one income: of several records the last one entered is imported, and the
// user is told how many were left out.
TEST_F(Libro210, VariosRegistrosSeImportaElUltimo) {
    struct Caso {
        int registros;
        const char* aviso;
    };
    const Caso casos[] = {
        {2, "El contribuyente tiene 2 registros de rentas de no residentes y la autoliquidación "
            "declara una renta: se ha importado el último, y 1 no se ha importado."},
        {3, "El contribuyente tiene 3 registros de rentas de no residentes y la autoliquidación "
            "declara una renta: se ha importado el último, y 2 no se han importado."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.registros);
        DbDatos.execute(QStringLiteral("DELETE FROM [Datos 214]"));
        SinErrores sinErrores;
        for (int n = 1; n <= c.registros; ++n)
            Renta(QByteArray("FR") .append(QByteArray::number(n)).constData(), "SOL", 100000,
                  100 * n, 24);
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar, QString::fromUtf8(c.aviso),
                        {.titulo = QStringLiteral("Importación")});
        Importar210();
        EXPECT_TRUE(guion.agotado());
        EXPECT_EQ(guion.mostrados().size(), 1);
        EXPECT_DOUBLE_EQ(Casilla(1, 48), 100 * c.registros);
        EXPECT_EQ(Texto(1, 23), QStringLiteral("FR%1").arg(c.registros));
    }
}

// Without a record there is nothing to import: the user is told so and the form stays blank.
TEST_F(Libro210, SinRegistrosNoHayDatos) {
    SinErrores sinErrores;
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("No existen datos para realizar la importación"),
                    {.titulo = QStringLiteral("Importación")});
    Importar210();
    EXPECT_TRUE(guion.agotado());
    EXPECT_EQ(Texto(1, 46), QString());
    EXPECT_EQ(Texto(1, 8), QString());
    EXPECT_DOUBLE_EQ(Casilla(1, 69), 0);
}

// The representatives, read only when the record names one: a presenter ("1") whose NIF is the
// record's stands in for the taxpayer in boxes 6 to 13, whatever else; a representative ("2") goes
// to boxes 28 to 35 whatever its NIF; a presenter of another NIF is left out.
TEST_F(Libro210, Representantes) {
    SinErrores sinErrores;
    Representante("1-Presentador", "11111111H", "LUIS");
    Representante("1-Presentador", "22222222J", "OTRO");
    Representante("2-Representante (persona fisica)", "33333333P", "");
    Representante("", "44444444A", "SIN CLASE");
    Renta("FR1", "SOL", 100000, 1100, 24, 0, "11111111H");
    Importar210();
    EXPECT_EQ(Texto(1, 6), QStringLiteral("11111111H"));
    EXPECT_EQ(Texto(1, 7), QStringLiteral("F"));
    EXPECT_EQ(Texto(1, 8), QStringLiteral("RUIZ SOLER LUIS"));
    EXPECT_EQ(Texto(1, 9), QStringLiteral("PZ ESPAÑA"));
    EXPECT_EQ(Texto(1, 13), QStringLiteral("28001"));
    EXPECT_EQ(Texto(1, 20), QStringLiteral("X1234567L"));
    EXPECT_EQ(Texto(1, 22), QStringLiteral("DUPONT MARTIN, PIERRE"));
    EXPECT_EQ(Texto(1, 28), QStringLiteral("33333333P"));
    EXPECT_EQ(Texto(1, 29), QStringLiteral("F"));
    EXPECT_EQ(Texto(1, 30), QStringLiteral("RUIZ SOLER"));
    EXPECT_EQ(Texto(1, 31), QStringLiteral("PZ ESPAÑA"));
    EXPECT_EQ(Texto(1, 34), QStringLiteral("MADRID"));
    EXPECT_EQ(Texto(1, 35), QStringLiteral("28001"));

    // Without a representative's code none is read.
    DbDatos.execute(QStringLiteral("DELETE FROM [Datos 214]"));
    Renta("FR1", "SOL", 100000, 1100, 24);
    Importar210();
    EXPECT_EQ(Texto(1, 6), QStringLiteral("X1234567L"));
    EXPECT_EQ(Texto(1, 28), QString());
}

// A failed read is reported under the name of the table being read.
TEST_F(Libro210, LecturaFallidaConSuContexto) {
    DbDatos.execute(QStringLiteral("DROP TABLE [Datos 214]"));
    Informes210 informes;
    Importar210();
    EXPECT_EQ(informes.contextos, QStringList{QStringLiteral("Datos 214")});
    EXPECT_EQ(Texto(1, 46), QString());

    DbDatos.execute(QStringLiteral("CREATE TABLE [Datos 214] (Codigo TEXT(9), Contador COUNTER, "
                                   "CodigoRepresentante TEXT(9))"));
    DbDatos.execute(QStringLiteral("DROP TABLE Representantes"));
    DbDatos.execute(
        QStringLiteral("INSERT INTO [Datos 214] (Codigo, CodigoRepresentante) VALUES (?, 'R')"),
        {kCodigo303});
    informes.contextos.clear();
    Importar210();
    EXPECT_FALSE(informes.contextos.isEmpty());
    for (const QString& contexto : informes.contextos)
        EXPECT_EQ(contexto, QStringLiteral("Datos 214"));
}

} // namespace
} // namespace importar_210
