/*
 * Fills and prints the members' notices of form "008" from the stored model 184 rows.
 * RellenarCertificado184 writes one member, the cover and the taxpayer into one sheet's boxes.
 * PintarCertificados184 repeats that on a copy of the form for each member and paints every result
 * over the sheet's picture. CargarValImportar184 is the import: it reads the rows, fills up to
 * kHojasCertificado184 sheets and, when there are more members, prints all of them through the
 * chosen print destination. Every notice to the user goes through Aviso under one caption.
 */
#include "forms/model184/certificados_184.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/tratar_error.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/model184/comprobaciones_184.h"
#include "forms/output/borrador.h"
#include "platform/report/destino_impresion.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/puntero.h"

#include <QDate>
#include <QImage>
#include <QImageReader>
#include <QPrinter>

namespace {

// The 22 member columns copied, in this order, into boxes 19 to 40 of a notice: 19 takes A01_180
// and 40 takes K_203.
const char* const kImportes[] = {"A01_180", "A02_181", "A02_182", "C_183",   "C_184",  "D_185",
                                 "D_186",   "E_187",   "F01_188", "F02_189", "G01_190", "G02_191",
                                 "IJ_193",  "IJ_194",  "IJ_195",  "IJ_196",  "IJ_197", "K_199",
                                 "K_200",   "K_201",   "K_202",   "K_203"};

// Month names indexed by month minus one; box 47 takes the name of the signature's month.
const char* const kMeses[] = {"ENERO", "FEBRERO", "MARZO",      "ABRIL",   "MAYO",      "JUNIO",
                              "JULIO", "AGOSTO",  "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};

// Caption of every notice shown by Aviso.
const QString kImportacion = QStringLiteral("Importación");

void Aviso(const QString& texto) {
    Dialogos::Mensaje(texto, Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion, kImportacion);
}

} // namespace

// Reads six columns of the taxpayer's record as text, in the struct's field order.
ContribuyenteCertificado184 ContribuyenteCertificado184De(const RegistroDatos& contribuyente) {
    const auto dato = [&](const char* columna) {
        return contribuyente.campo(QString::fromLatin1(columna)).toString();
    };
    return {dato("Siglas"),   dato("Escalera"), dato("Piso"),
            dato("Puerta"),   dato("Telefono"), dato("AdministracionHacienda")};
}

// Text boxes are written to ValorAlfa and number boxes to ValorNume of box `numero` on sheet
// `hoja`. Box 0 always gets the text "2016". Boxes 1 to 12 come from the cover and the taxpayer,
// 13 to 16 from the member's texts, and 17 and 18 from its days and percentage.
void RellenarCertificado184(ImpresoCargado& impreso, int hoja, const Fila184& caratula,
                            const Fila184& socio, const ContribuyenteCertificado184& c) {
    const auto texto = [&](int numero, const QString& valor) {
        impreso.campo(hoja, numero).ValorAlfa = valor;
    };
    const auto numero = [&](int n, double valor) { impreso.campo(hoja, n).ValorNume = valor; };
    texto(0, QStringLiteral("2016"));
    texto(1, caratula.texto(QStringLiteral("Nif")));
    texto(2, caratula.texto(QStringLiteral("Nombre")));
    texto(3, c.siglas);
    texto(4, caratula.texto(QStringLiteral("Domicilio")));
    texto(5, caratula.texto(QStringLiteral("Numero")));
    texto(6, c.escalera);
    texto(7, c.piso);
    texto(8, c.puerta);
    texto(9, c.telefono);
    texto(10, caratula.texto(QStringLiteral("Municipio")));
    texto(11, caratula.texto(QStringLiteral("Provincia")));
    texto(12, caratula.texto(QStringLiteral("CPostal")));
    texto(13, socio.texto(QStringLiteral("Id_170")));
    texto(14, socio.texto(QStringLiteral("Id_172")));
    texto(15, socio.texto(QStringLiteral("Id_173")));
    texto(16, socio.texto(QStringLiteral("Id_174")));
    numero(17, double(socio.entero(QStringLiteral("Id_178"))));
    numero(18, socio.importe(QStringLiteral("Id_179")).aDouble());
    // i runs 0 to 21, so the last box written is 19 + 21 = 40, one box for each entry of
    // kImportes.
    for (int i = 0; i < 22; ++i)
        numero(19 + i, socio.importe(QString::fromLatin1(kImportes[i])).aDouble());
    texto(44, c.administracion);
    texto(45, caratula.texto(QStringLiteral("Municipio")));
    texto(49, caratula.texto(QStringLiteral("PersonaContacto")));
    // Without a date of signature the date boxes stay empty, not a day 0 of a month "".
    const QDate firma = LeerFecha184(caratula.texto(QStringLiteral("FechaFirma"))).value_or(QDate());
    // For a signature of 7 March 2016, boxes 41 and 46 get 7, box 42 gets 3, boxes 43 and 48 get
    // "2016" and box 47 gets "MARZO". For an invalid date the number boxes get 0 and the text
    // boxes get an empty string.
    for (int n : {41, 42, 46})
        numero(n, firma.isValid() ? (n == 42 ? firma.month() : firma.day()) : 0);
    const QString anyo = firma.isValid() ? QString::number(firma.year()) : QString();
    texto(43, anyo);
    texto(48, anyo);
    texto(47, firma.isValid() ? QString::fromLatin1(kMeses[firma.month() - 1]) : QString());
}

void PintarCertificados184(QPagedPaintDevice& destino, const ImpresoCargado& impreso,
                           const QString& carpeta, const Fila184& caratula,
                           const QList<Fila184>& socios, const ContribuyenteCertificado184& c) {
    // The picture of sheet 1 of form "008" in `carpeta`. Every printed page uses it as its
    // background and takes its size.
    const QString ruta = ImagenBorrador(carpeta, QStringLiteral("008"), QStringLiteral("A"), 1);
    const QImage imagen = QImageReader(ruta).read();
    if (imagen.isNull())
        throw ErrorSistema(ErroresFichero::FicheroNoEncontrado,
                           QStringLiteral("No se encuentra la imagen de la hoja: ") + ruta);
    // One sheet of the loaded form is the pattern each member's notice is filled into in turn.
    ImpresoCargado hoja = impreso;
    const QFont fuente = FuenteBorrador(QStringLiteral("008"));
    // One page for each member, in list order. The callback refills sheet 1 of the copy before
    // drawing it, so page i shows only socios[i].
    PintarHojas(destino, QList<QSize>(socios.size(), imagen.size()), [&](QPainter& pintor, int i) {
        RellenarCertificado184(hoja, 1, caratula, socios[i], c);
        DibujarHojaBorrador(pintor, hoja, 1, imagen, fuente);
    });
}

// Model "184" only counts the taxpayer's rows in Socios and fills nothing. Model "008" fills the
// sheets and may print. Any other model gets a notice and stops.
void CargarValImportar184(ImportacionImpreso& datos) {
    const QString codigo = datos.codigoContribuyente;
    if (datos.codigoModelo == u"184") {
        if (DbDatos.contarFilas(QStringLiteral("SELECT Codigo FROM Socios WHERE Codigo = ?"),
                                {codigo}) == 0)
            Aviso(QStringLiteral("No existen Socios para realizar la importación al modelo 184"));
        return;
    }
    if (datos.codigoModelo != u"008") {
        Aviso(QStringLiteral("No existen datos para realizar la importación"));
        return;
    }
    QList<Fila184> socios;
    std::optional<Fila184> caratula;
    // Both reads run inside the retry wrapper. If it reports failure, the import stops with
    // nothing filled.
    const bool leido =
        ConReintento(QStringLiteral("Rutinas Impreso"), QStringLiteral("ICargarValImportar()"),
                     QStringLiteral("Socios184"), [&] {
                         socios = LeerFilas184(DbDatos, 3, codigo);
                         caratula = LeerCaratula184(DbDatos, codigo);
                     });
    if (!leido)
        return;
    if (socios.isEmpty()) {
        Aviso(QStringLiteral("No existen Socios en el modelo 184 para realizar la importación al "
                             "certificado. "));
        return;
    }
    // More than kHojasCertificado184 members means the sheets on screen cannot hold them all, so
    // printing follows the filling.
    const bool todos = socios.size() > kHojasCertificado184;
    if (todos)
        Aviso(QStringLiteral("ATENCION. \r\rExisten más de 25 socios.  Se imprimiran todos los "
                             "certificados automaticamente pero solo se visualizan los 25 "
                             "primeros certificados. "));
    // A return without a cover row still fills the member boxes; the cover's boxes read from an
    // empty row.
    const Fila184 cover = caratula.value_or(Fila184());
    ImpresoCargado& impreso = *datos.impreso;
    const ContribuyenteCertificado184 contribuyente =
        ContribuyenteCertificado184De(impreso.contexto.registroContribuyente());
    // Limited by the member count, by 25 and by the sheets the loaded form has. With 30 members
    // and 25 sheets, sheets 1 to 25 get members 0 to 24.
    for (int i = 0; i < socios.size() && i < kHojasCertificado184 && i < impreso.numeroHojas(); ++i)
        RellenarCertificado184(impreso, i + 1, cover, socios[i], contribuyente);
    if (!todos)
        return;
    // The sheets hold the first 25; every notice prints once, where the user says.
    try {
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setDocName(QStringLiteral("Certificado modelo 184"));
        // The member count is passed to the destination chooser. If the user cancels, nothing is
        // printed and the filled sheets stay.
        if (!Informes::ElegirDestinoImpresion(impresora, QStringLiteral("Certificado modelo 184"),
                                              int(socios.size())))
            return;
        // Kept alive for the whole painting, until the end of the try block.
        PunteroEspera espera;
        impresora.setFullPage(true);
        Informes::PintarEnDestino(impresora, [&](QPagedPaintDevice& destino) {
            PintarCertificados184(destino, impreso, CarpetaAnyo(), cover, socios, contribuyente);
        });
    } catch (const ErrorSistema& e) {
        // An ErrorSistema from painting, such as a missing sheet picture, is reported here and not
        // passed on.
        TratarError(QString(), QStringLiteral("Certificado modelo 184()"), e);
    }
}
