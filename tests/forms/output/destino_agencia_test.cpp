/*
 * Tests how a declaration file is handed to the agency: `DestinoAgencia` maps a model, an option,
 * the monthly flag, a file path and the output date to a page to open, a validation post, nothing,
 * or an error. Page addresses are built by `DireccionEnServidor` from the configured hosts, as
 * `Abierta` does here. For posts, `ParesValidacion` reads fixed positions of the file text into
 * ordered key-value pairs. `CuerpoPeticion` encodes those pairs into a form body, and
 * `PaginaPeticion` renders them into an HTML form. The anonymous-namespace helpers build
 * fixed-width texts and look up keys without stopping a test on a miss.
 */
#include "forms/output/destino_agencia.h"

#include "core/rutinas_texto.h"
#include "platform/error_sistema.h"

#include <gtest/gtest.h>

// The hand-over to the agency: each model's page or post by the agency's fixed paths and keys.

namespace {

// The presentation and forms hosts are bare names, to which the expected page addresses add https;
// the validation host is a full URL, which `d180` below shows is also accepted.
const ServidoresAEAT kServidores = {QStringLiteral("presentacion.example"),
                                    QStringLiteral("formularios.example"),
                                    QStringLiteral("https://validacion.example/")};

// The address a destination opens, fully encoded.
QString Abierta(const DestinoAEAT& d) {
    // An error is only recorded as a non-fatal failure, and the possibly empty URL is still
    // returned, so the caller's comparison then fails with both addresses shown.
    const DireccionAEAT a = DireccionEnServidor(kServidores, d.servidor, d.ruta, d.consulta);
    EXPECT_TRUE(a.error.isEmpty()) << a.error.toStdString();
    // `toEncoded` yields percent-encoded ASCII, so reading it as Latin-1 loses nothing.
    return QString::fromLatin1(a.url.toEncoded());
}

// Returns the value of the first pair with the key, ignoring any later duplicate. A missing key
// records a failure and yields an empty string, so the test goes on to its other checks.
QString Valor(const ParesPeticion& pares, const char* clave) {
    for (const auto& [k, v] : pares)
        if (k == QLatin1String(clave)) return v;
    ADD_FAILURE() << "sin " << clave;
    return {};
}

// Keeps the order and any duplicates of the keys, so joining them checks the exact key sequence of
// a body.
QStringList Claves(const ParesPeticion& pares) {
    QStringList claves;
    for (const auto& par : pares) claves.append(par.first);
    return claves;
}

// A text of `largo` blanks with pieces at 1-based positions.
QString Fichero(int largo, std::initializer_list<std::pair<int, const char*>> trozos) {
    // Starts as `largo` blanks so that every position no piece covers reads as a blank field, as
    // in the fixed-width files.
    QString t(largo, u' ');
    for (const auto& [pos, texto] : trozos) {
        const QString s = QString::fromLatin1(texto);
        // Positions are 1-based, hence `pos - 1`. Replacing exactly `s.size()` characters keeps
        // the length: `Fichero(600, {{107, "1T"}})` is 600 characters with "1T" at indices 106 and
        // 107.
        t.replace(pos - 1, s.size(), s);
    }
    return t;
}

// The year of this date appears as EJE=2016 in the 347, 180 and 390 page addresses, while the 111
// and 303 pages carry EJE=0002 whatever the date.
const QDate k2016(2016, 7, 15);

} // namespace

// The pages by model and output, with the file's path in the address.
TEST(DestinoAgencia, Paginas) {
    const QString ruta = QStringLiteral("/home/ana/Mis declaraciones/111-1T.txt");
    // In page addresses the path is percent-encoded, with '/' as %2F and a blank as %20, unlike
    // `CodificarUrl`, which turns a blank into '+'.
    const QString rutaCodificada = QStringLiteral("%2Fhome%2Fana%2FMis%20declaraciones%2F111-1T.txt");
    const QString ov = QStringLiteral("/static_files/common/internet/dep/aplicaciones/ov/");
    struct Caso {
        const char* modelo;
        int opcion;
        bool mensual;
        QString direccion;
    };
    // Model 110 opens the same PRG=111 page as 111. The 303 pages use `servurlp` and a lowercase
    // `fic` key. The 115, 130, 131, 036, 037, 308 and 309 pages carry no file path at all.
    const Caso casos[] = {
        {"111", 0, true,
         "https://formularios.example" + ov +
             "servurls.html?WEB=INTERNET&PRG=111&EJE=0002&URL=BOR&EXT=?FIC=" + rutaCodificada},
        {"110", 4, false,
         "https://presentacion.example" + ov +
             "servurls.html?WEB=INTERNET&PRG=111&EJE=0002&URL=PIR&EXT=?FIC=" + rutaCodificada},
        {"303", 0, true,
         "https://formularios.example" + ov +
             "servurlp.html?WEB=INTERNET&PRG=303&EJE=0002&URL=IMP&EXT=?fic=" + rutaCodificada},
        {"303", 5, false,
         "https://presentacion.example" + ov +
             "servurlp.html?WEB=INTERNET&PRG=303&EJE=0002&URL=PIR&EXT=?fic=" + rutaCodificada},
        {"349", 4, false,
         "https://presentacion.example/es13/h/iemodelb.html?mod=63490&FIC=" + rutaCodificada},
        {"347", 4, false,
         "https://presentacion.example" + ov +
             "servurli.html?WEB=INTERNET&PRG=347&EJE=2016&URL=PIR&EXT=?FIC=" + rutaCodificada},
        {"180", 4, false,
         "https://presentacion.example" + ov +
             "servurli.html?WEB=INTERNET&PRG=180&EJE=2016&URL=PIR&EXT=?FIC=" + rutaCodificada},
        {"390", 0, false,
         "https://presentacion.example" + ov +
             "servurlp.html?WEB=INTERNET&PRG=390&EJE=2016&VER=1.00&URL=PIR&IDI=E&EXT=?FIC=" +
             rutaCodificada},
        {"115", 4, false, QStringLiteral("https://presentacion.example/es13/h/ie51150a.html")},
        {"130", 0, false, QStringLiteral("https://formularios.example/wlpl/OV15-M130/index.zul")},
        {"130", 4, false, QStringLiteral("https://presentacion.example/wlpl/OV15-M130/index.zul")},
        {"131", 0, false,
         QStringLiteral("https://formularios.example/wlpl/A131-PW16/index.zul?EDFI")},
        {"036", 4, false, QStringLiteral("https://formularios.example/es13/h/ie03600t.html")},
        {"037", 0, false, QStringLiteral("https://formularios.example/es13/h/ie03700t.html")},
        {"308", 0, false, QStringLiteral("https://presentacion.example/wlpl/OV16-M308/index.zul")},
        {"309", 0, false, QStringLiteral("https://formularios.example/wlpl/OV16-M309/index.zul")},
        {"309", 4, false, QStringLiteral("https://presentacion.example/wlpl/OV16-M309/index.zul")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " " + std::to_string(c.opcion));
        const DestinoAEAT d =
            DestinoAgencia(QString::fromLatin1(c.modelo), c.opcion, c.mensual, ruta, k2016);
        // `ASSERT_EQ` ends the whole test at the first destination that is not a page, before
        // `Abierta` reads fields a page would fill.
        ASSERT_EQ(d.tipo, DestinoAEAT::Tipo::Pagina);
        EXPECT_EQ(Abierta(d), c.direccion);
    }
}

// The posts by model and output; models the table lacks: the error, or nothing for those handed
// over by hand.
TEST(DestinoAgencia, PeticionesYModelosSinDestino) {
    // `validacion` is expected only for `Peticion` cases; for the others its value is a filler.
    struct Caso {
        const char* modelo;
        int opcion;
        bool mensual;
        DestinoAEAT::Tipo tipo;
        ValidacionAEAT validacion;
    };
    using T = DestinoAEAT::Tipo;
    using V = ValidacionAEAT;
    // Model 349 with option 5 still posts. Models 310 and 371 give `Ninguno`, while the unknown
    // 999, and 100 with option 4, give `Error`.
    const Caso casos[] = {
        {"111", 0, false, T::Peticion, V::Modelo111}, {"110", 0, false, T::Peticion, V::Modelo111},
        {"115", 0, true, T::Peticion, V::Modelo115},  {"303", 0, false, T::Peticion, V::Modelo303},
        {"180", 0, false, T::Peticion, V::Servicio},  {"184", 0, false, T::Peticion, V::Lotes},
        {"190", 0, false, T::Peticion, V::Lotes},     {"347", 0, false, T::Peticion, V::Lotes},
        {"349", 0, false, T::Peticion, V::Lotes},     {"349", 5, false, T::Peticion, V::Lotes},
        {"310", 4, false, T::Ninguno, V::Lotes},      {"371", 0, false, T::Ninguno, V::Lotes},
        {"999", 0, false, T::Error, V::Lotes},        {"100", 4, false, T::Error, V::Lotes},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " " + std::to_string(c.opcion));
        const DestinoAEAT d = DestinoAgencia(QString::fromLatin1(c.modelo), c.opcion, c.mensual,
                                             QStringLiteral("/tmp/f.txt"), k2016);
        EXPECT_EQ(d.tipo, c.tipo);
        if (c.tipo == T::Peticion) {
            EXPECT_EQ(d.validacion, c.validacion);
        }
    }
    // The error text starts with a blank, which this exact comparison pins down.
    EXPECT_EQ(kErrorConectarAEAT, QStringLiteral(" Error Conectar AEAT"));

    // With an empty path, a post's address still resolves: 111 to the forms server, 180 to the
    // validation URL's host and 347 to a forms path without the `/es13` prefix.
    const DestinoAEAT d111 = DestinoAgencia(QStringLiteral("111"), 0, false, {}, k2016);
    EXPECT_EQ(Abierta(d111), QStringLiteral("https://formularios.example/es13/l/zi21zilk0021"));
    const DestinoAEAT d180 = DestinoAgencia(QStringLiteral("180"), 0, false, {}, k2016);
    EXPECT_EQ(Abierta(d180), QStringLiteral("https://validacion.example/wlpl/PFTW-PICW/ServVali"));
    const DestinoAEAT d347 = DestinoAgencia(QStringLiteral("347"), 0, false, {}, k2016);
    EXPECT_EQ(Abierta(d347), QStringLiteral("https://formularios.example/l/zi22zilk0022"));
}

// The 390's validation goes to the validation server in 2016 and to the forms server in any
// other year of the output.
TEST(DestinoAgencia, Servidor390PorAnyo) {
    for (const int anyo : {2015, 2016, 2017}) {
        SCOPED_TRACE(anyo);
        // Each date is 30 January, so only the year varies. The path stays the same in every year,
        // and only the server switches.
        const auto [servidor, ruta] = DestinoValidacion(ValidacionAEAT::Modelo390, QDate(anyo, 1, 30));
        EXPECT_EQ(servidor, anyo == 2016 ? ServidorAEAT::Validacion : ServidorAEAT::Formularios);
        EXPECT_EQ(ruta, QStringLiteral("/es13/l/zi21zilk0021"));
    }
}

// The body of the 111's post: keys in order, the record frame around the file with P from
// positions 107-108, the result from 521-537; every value encoded.
TEST(DestinoAgencia, Peticion111) {
    // The pieces are a record start at 1, a declarant type at 13, a tax ID at 14, the period "1T"
    // at 107-108 and a 17-digit result at 521-537. TIA, NDC and ING are read back from these
    // positions.
    const QString texto =
        Fichero(600, {{1, "<T1110"}, {13, "I"}, {14, "12345678Z"}, {107, "1T"}, {521, "00000000000012345"}});
    const ParesPeticion p = ParesValidacion(ValidacionAEAT::Modelo111, QStringLiteral("111"), texto);
    EXPECT_EQ(Claves(p).join(u','),
              QStringLiteral("HID,TIA,NDC,NRC,ING,NRR,ICO,NR1,IN1,NR2,IN2,NR3,IN3,NR4,IN4,NR5,IN5,"
                             "NR6,IN6,NR7,IN7,CMN,LOT,IDI,LEV,F01,PUN,TXT,FIR,FIN,EJF,MOD,PRG"));
    EXPECT_EQ(Valor(p, "HID"), QStringLiteral("IE61110B"));
    EXPECT_EQ(Valor(p, "TIA"), QStringLiteral("I"));
    EXPECT_EQ(Valor(p, "NDC"), QStringLiteral("12345678Z"));
    EXPECT_EQ(Valor(p, "ING"), QStringLiteral("00000000000012345"));
    // The frame tag holds the model, the year 2016 and the period "1T" taken from positions
    // 107-108. An AUX element of 300 blanks precedes the unchanged file text, and a matching
    // closing tag follows it.
    EXPECT_EQ(Valor(p, "F01"), QStringLiteral("<T111020161T0000><AUX>") + QString(300, u' ') +
                                   QStringLiteral("</AUX>") + texto +
                                   QStringLiteral("</T111020161T0000>"));
    EXPECT_EQ(Valor(p, "PRG"), QStringLiteral("WRRCFY4B"));
    // Pairs are joined as key=value with '&' in their order. Empty values still appear, as in
    // "NRC=&", and in the values '<' becomes %3C and each blank '+'.
    const QByteArray cuerpo = CuerpoPeticion(p);
    EXPECT_TRUE(cuerpo.startsWith("HID=IE61110B&TIA=I&NDC=12345678Z&NRC=&ING=00000000000012345&NRR=&"))
        << cuerpo.left(80).toStdString();
    EXPECT_TRUE(cuerpo.contains("&F01=%3CT111020161T0000%3E%3CAUX%3E++++"));
    EXPECT_TRUE(cuerpo.endsWith("&FIN=F&EJF=2016&MOD=111&PRG=WRRCFY4B"))
        << cuerpo.right(60).toStdString();
}

// The 115 sends its result only when it is above zero; the 303 reads the declarant from its own
// positions and sends the file unframed.
TEST(DestinoAgencia, Peticiones115Y303) {
    const struct {
        const char* resultado;
        const char* ingreso;
    } casos[] = {{"00000000000000000", "&ING=&"}, {"00000000000012345", "&ING=00000000000012345&"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resultado);
        // The 115 reads its period "02" from position 107 and its 17-character result from
        // position 175. An all-zero result leaves ING empty, while a non-zero one is sent as
        // written.
        const QString texto = Fichero(300, {{107, "02"}, {175, c.resultado}});
        const QByteArray cuerpo =
            CuerpoPeticion(ParesValidacion(ValidacionAEAT::Modelo115, QStringLiteral("115"), texto));
        EXPECT_TRUE(cuerpo.contains(c.ingreso)) << cuerpo.left(120).toStdString();
        EXPECT_TRUE(cuerpo.startsWith("HID=IE51150B&"));
        EXPECT_TRUE(cuerpo.contains("&F01=%3CT1150201602"));
    }
    // A result that is no amount: the post is not made, and no empty amount is sent on.
    for (const char* resultado : {"0000000000000012A", "                 ", "00000000000,12345"}) {
        SCOPED_TRACE(resultado);
        const QString texto = Fichero(300, {{107, "02"}, {175, resultado}});
        // `ParesValidacion` reports a bad amount by throwing, so a normal return is itself the
        // failure recorded by `ADD_FAILURE`. A letter, blanks or a comma all give error number 13.
        try {
            ParesValidacion(ValidacionAEAT::Modelo115, QStringLiteral("115"), texto);
            ADD_FAILURE() << "no error";
        } catch (const ErrorSistema& e) {
            EXPECT_EQ(e.numero(), 13);
        }
    }
    // The 303 takes TIA from position 337 and NDC from positions 338-346. It sends no ING, and its
    // F01 is the file text exactly, with no frame.
    const QString texto = Fichero(400, {{337, "C"}, {338, "B12345678"}});
    const ParesPeticion p = ParesValidacion(ValidacionAEAT::Modelo303, QStringLiteral("303"), texto);
    EXPECT_EQ(Valor(p, "HID"), QStringLiteral("IE53030B"));
    EXPECT_EQ(Valor(p, "TIA"), QStringLiteral("C"));
    EXPECT_EQ(Valor(p, "NDC"), QStringLiteral("B12345678"));
    EXPECT_EQ(Valor(p, "ING"), QString());
    EXPECT_EQ(Valor(p, "F01"), texto);
    EXPECT_EQ(Valor(p, "PRG"), QStringLiteral("GQABWF7X"));
}

// The batch, service, 390 and informative posts: their keys in order and fixed values; the 390's
// three characters encoded like every value.
TEST(DestinoAgencia, OtrasPeticiones) {
    // The text holds a blank, 'ñ' and '&', so every expected body shows them as '+', the single
    // byte %F1 and %26.
    const QString texto = QStringLiteral("1347 ñ&");
    struct Caso {
        ValidacionAEAT validacion;
        const char* modelo;
        const char* cuerpo;
    };
    // `Lotes` and `Servicio` share one key order, but the service body has an empty PRG. The
    // fourth argument "A &" reaches a body only as the 390's ANA, where it is encoded like any
    // value.
    const Caso casos[] = {
        {ValidacionAEAT::Lotes, "347",
         "HID=INV6347A&IDI=ES&LEV=000000000000&FIC=1347+%F1%26&RUT=&PRG=AGULCGW1&FIN=&EJF=2016&MOD=347"},
        {ValidacionAEAT::Servicio, "180",
         "HID=INV6180A&IDI=ES&LEV=000000000000&FIC=1347+%F1%26&RUT=&PRG=&FIN=&EJF=2016&MOD=180"},
        {ValidacionAEAT::Modelo390, "390",
         "HID=INF6390A&IDI=ES&LEV=000000000000&F01=1347+%F1%26&ANA=A+%26&FIN=&MOD=390&PRG=JIVEZAC1&EJF=2016"},
        {ValidacionAEAT::Informativa, "193",
         "HID=INB6193A&MOD=193&EJF=2016&IDI=ES&LEV=000000000000&F01=1347+%F1%26&CMN=&PRG=XGFCBHS2&FIN="},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        EXPECT_EQ(CuerpoPeticion(ParesValidacion(c.validacion, QString::fromLatin1(c.modelo), texto,
                                                 QStringLiteral("A &"))),
                  QByteArray(c.cuerpo));
    }
}

TEST(DestinoAgencia, CodificacionYTextoDelFichero) {
    // The hyphen and the slash are encoded as well, so fewer characters pass unchanged than in RFC
    // 3986. 'º' becoming %BA and '€' becoming %80 show one Windows-1252 byte per character.
    EXPECT_EQ(CodificarUrl(QStringLiteral("a b-1")), QStringLiteral("a+b%2D1"));
    EXPECT_EQ(CodificarUrl(QStringLiteral("Nº 1/€")), QStringLiteral("N%BA+1%2F%80"));
    EXPECT_EQ(CodificarUrl(QString()), QString());
    // CR LF pairs are dropped, and the byte 0xD1 is read as Windows-1252 'Ñ'.
    EXPECT_EQ(TextoParaValidacion("AB\r\nC\xD1\r\n"), QStringLiteral("ABCÑ"));
}

// A server whose host is not configured, or configured with another scheme, is named.
TEST(DestinoAgencia, ServidorSinConfigurar) {
    // An empty or blank host, an http scheme, or a host with a path is rejected. A bare host and
    // an https host give the same URL.
    const struct {
        const char* host;
        bool valido;
    } casos[] = {{"", false}, {"  ", false}, {"http://sede.example", false},
                 {"sede.example/ruta", false}, {"sede.example", true}, {"https://sede.example", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.host);
        // Each case starts from a copy of `kServidores`, so only the forms host differs from the
        // working configuration.
        ServidoresAEAT s = kServidores;
        s.formularios = QString::fromLatin1(c.host);
        const DireccionAEAT a =
            DireccionEnServidor(s, ServidorAEAT::Formularios, QStringLiteral("/es13/h/x.html"));
        if (c.valido) {
            EXPECT_EQ(a.url.toEncoded(), QByteArray("https://sede.example/es13/h/x.html"));
            EXPECT_TRUE(a.error.isEmpty());
        } else {
            EXPECT_TRUE(a.url.isEmpty());
            // The rejection clears the URL and names the configuration key of the server that was
            // asked for.
            EXPECT_EQ(a.error, QStringLiteral("No está configurada la dirección de la AEAT (clave "
                                              "ServidorFormulariosAEAT de VUB.INI)."));
        }
    }
}

// The request page: every key and value in order in the form, escaped, in Windows-1252; no script.
TEST(DestinoAgencia, PaginaDePeticion) {
    // The F01 value mixes a quote, an apostrophe, '&', 'ñ' and angle brackets, and FIN is empty,
    // to show escaping and empty values in the form.
    const ParesPeticion pares = {{QStringLiteral("HID"), QStringLiteral("IE53030B")},
                                 {QStringLiteral("F01"), QStringLiteral("<T303\"x'&ñ>")},
                                 {QStringLiteral("FIN"), QString()}};
    const QByteArray pagina = PaginaPeticion(
        QStringLiteral("303"), QStringLiteral("/home/ana/Mis <datos>/303.txt"),
        QUrl(QStringLiteral("https://formularios.example/es13/l/zi21zilk0021")), pares);
    EXPECT_TRUE(pagina.contains("<meta charset=\"windows-1252\">"));
    EXPECT_TRUE(pagina.contains("action=\"https://formularios.example/es13/l/zi21zilk0021\""));
    EXPECT_TRUE(pagina.contains("Fichero: /home/ana/Mis &lt;datos&gt;/303.txt"));
    const qsizetype hid = pagina.indexOf("<input type=\"hidden\" name=\"HID\" value=\"IE53030B\">");
    // Each special character is escaped as an HTML entity, while 'ñ' stays as the raw byte 0xF1,
    // matching the declared windows-1252 charset.
    const qsizetype f01 = pagina.indexOf(
        "<input type=\"hidden\" name=\"F01\" value=\"&lt;T303&quot;x&#39;&amp;\xF1&gt;\">");
    const qsizetype fin = pagina.indexOf("<input type=\"hidden\" name=\"FIN\" value=\"\">");
    // A positive index for each input, with each index greater than the one before, proves that
    // every pair appears in its original order.
    EXPECT_GT(hid, 0);
    EXPECT_GT(f01, hid);
    EXPECT_GT(fin, f01);
    // The page must contain no script element.
    EXPECT_FALSE(pagina.contains("<script"));
}
