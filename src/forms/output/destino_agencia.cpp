#include "forms/output/destino_agencia.h"

#include "core/rutinas_texto.h"
#include "platform/error_sistema.h"
#include "platform/ini/directorios_familia.h"
#include "platform/ini/ini.h"
#include "platform/text/cp1252.h"

#include <tuple>

namespace {

const QString kOv = QStringLiteral("/static_files/common/internet/dep/aplicaciones/ov/");
const QString kZi21 = QStringLiteral("/es13/l/zi21zilk0021");

// A page whose fixed query ends in the file's path, encoded as one value with its blanks.
DestinoAEAT Pagina(ServidorAEAT servidor, const QString& ruta, const QString& consulta,
                   const QString& fichero) {
    DestinoAEAT d;
    d.tipo = DestinoAEAT::Tipo::Pagina;
    d.servidor = servidor;
    d.ruta = ruta;
    if (!consulta.isEmpty())
        d.consulta = consulta + QString::fromLatin1(QUrl::toPercentEncoding(fichero));
    return d;
}

DestinoAEAT Peticion(ValidacionAEAT validacion, const QDate& fecha) {
    DestinoAEAT d;
    d.tipo = DestinoAEAT::Tipo::Peticion;
    d.validacion = validacion;
    std::tie(d.servidor, d.ruta) = DestinoValidacion(validacion, fecha);
    return d;
}

QString Servurli(const QString& modelo) {
    return QStringLiteral("WEB=INTERNET&PRG=") + modelo +
           QStringLiteral("&EJE=2016&URL=PIR&EXT=?FIC=");
}

} // namespace

DestinoAEAT DestinoAgencia(const QString& modelo, int opcion, bool mensual, const QString& ruta,
                           const QDate& fecha) {
    using S = ServidorAEAT;
    const bool pdf = opcion == 0;
    const S telematico = pdf ? S::Formularios : S::Presentacion;
    if (modelo == u"115")
        return pdf ? Peticion(ValidacionAEAT::Modelo115, fecha)
                   : Pagina(S::Presentacion, QStringLiteral("/es13/h/ie51150a.html"), {}, ruta);
    if (modelo == u"130")
        return Pagina(telematico, QStringLiteral("/wlpl/OV15-M130/index.zul"), {}, ruta);
    if (modelo == u"131") {
        DestinoAEAT d = Pagina(telematico, QStringLiteral("/wlpl/A131-PW16/index.zul"), {}, ruta);
        d.consulta = QStringLiteral("EDFI");
        return d;
    }
    if (modelo == u"110" || modelo == u"111") {
        if (pdf && !mensual) return Peticion(ValidacionAEAT::Modelo111, fecha);
        return Pagina(telematico, kOv + QStringLiteral("servurls.html"),
                      QStringLiteral("WEB=INTERNET&PRG=111&EJE=0002&URL=") +
                          (pdf ? u"BOR" : u"PIR") + QStringLiteral("&EXT=?FIC="),
                      ruta);
    }
    if (modelo == u"303") {
        if (pdf && !mensual) return Peticion(ValidacionAEAT::Modelo303, fecha);
        return Pagina(telematico, kOv + QStringLiteral("servurlp.html"),
                      QStringLiteral("WEB=INTERNET&PRG=303&EJE=0002&URL=") +
                          (pdf ? u"IMP" : u"PIR") + QStringLiteral("&EXT=?fic="),
                      ruta);
    }
    if (modelo == u"036" || modelo == u"037")
        return Pagina(S::Formularios, QStringLiteral("/es13/h/ie") + modelo + QStringLiteral("00t.html"),
                      {}, ruta);
    if (modelo == u"180")
        return pdf ? Peticion(ValidacionAEAT::Servicio, fecha)
                   : Pagina(S::Presentacion, kOv + QStringLiteral("servurli.html"),
                            Servurli(modelo), ruta);
    if (modelo == u"184" || modelo == u"190" || modelo == u"347")
        return pdf ? Peticion(ValidacionAEAT::Lotes, fecha)
                   : Pagina(S::Presentacion, kOv + QStringLiteral("servurli.html"),
                            Servurli(modelo), ruta);
    if (modelo == u"349")
        return opcion != 4 ? Peticion(ValidacionAEAT::Lotes, fecha)
                           : Pagina(S::Presentacion, QStringLiteral("/es13/h/iemodelb.html"),
                                    QStringLiteral("mod=6") + modelo + QStringLiteral("0&FIC="),
                                    ruta);
    if (modelo == u"390")
        return Pagina(S::Presentacion, kOv + QStringLiteral("servurlp.html"),
                      QStringLiteral("WEB=INTERNET&PRG=390&EJE=2016&VER=1.00&URL=PIR&IDI=E&EXT=?FIC="),
                      ruta);
    if (modelo == u"308")
        return Pagina(S::Presentacion, QStringLiteral("/wlpl/OV16-M308/index.zul"), {}, ruta);
    if (modelo == u"309")
        return Pagina(telematico, QStringLiteral("/wlpl/OV16-M309/index.zul"), {}, ruta);
    // Handed over by hand after their file is written: the writer's own notice ends it.
    if (modelo == u"310" || modelo == u"311" || modelo == u"370" || modelo == u"371") {
        DestinoAEAT d;
        d.tipo = DestinoAEAT::Tipo::Ninguno;
        return d;
    }
    return {};
}

std::pair<ServidorAEAT, QString> DestinoValidacion(ValidacionAEAT validacion, const QDate& fecha) {
    switch (validacion) {
    case ValidacionAEAT::Servicio:
        return {ServidorAEAT::Validacion, QStringLiteral("/wlpl/PFTW-PICW/ServVali")};
    case ValidacionAEAT::Lotes:
        return {ServidorAEAT::Formularios, QStringLiteral("/l/zi22zilk0022")};
    case ValidacionAEAT::Modelo390:
        return {fecha.year() == 2016 ? ServidorAEAT::Validacion : ServidorAEAT::Formularios,
                kZi21};
    default:
        return {ServidorAEAT::Formularios, kZi21};
    }
}

ParesPeticion ParesValidacion(ValidacionAEAT validacion, const QString& modelo,
                              const QString& texto, const QString& ana) {
    const QString idioma = QStringLiteral("ES");
    const QString nivel = QStringLiteral("000000000000");
    const QString ejercicio = QStringLiteral("2016");
    // 1-based positions of the file's text.
    const auto tramo = [&](int desde, int hasta) { return texto.mid(desde - 1, hasta - desde + 1); };
    switch (validacion) {
    case ValidacionAEAT::Modelo111:
    case ValidacionAEAT::Modelo115:
    case ValidacionAEAT::Modelo303: {
        const bool es303 = validacion == ValidacionAEAT::Modelo303;
        const bool es115 = validacion == ValidacionAEAT::Modelo115;
        QString hid, programa, fichero = texto, ingreso;
        if (es303) {
            hid = QStringLiteral("IE53030B");
            programa = QStringLiteral("GQABWF7X");
        } else {
            hid = es115 ? QStringLiteral("IE51150B") : QStringLiteral("IE61110B");
            programa = es115 ? QStringLiteral("MQTUOT3C") : QStringLiteral("WRRCFY4B");
            const QString marca = es115 ? QStringLiteral("T1150") : QStringLiteral("T1110");
            const QString cola = ejercicio + tramo(107, 108) + QStringLiteral("0000>");
            fichero = u'<' + marca + cola + QStringLiteral("<AUX>") + QString(300, u' ') +
                      QStringLiteral("</AUX>") + texto + QStringLiteral("</") + marca + cola;
            if (!es115) {
                ingreso = tramo(521, 537);
            } else {
                // The result only when it is an amount above zero; a field that is no amount
                // is a file the agency cannot take, and nothing is sent.
                const QString importe = tramo(175, 191);
                bool numero = false;
                const qlonglong valor = importe.trimmed().toLongLong(&numero);
                if (!numero)
                    throw ErrorSistema(13, QStringLiteral("No coinciden los tipos: el resultado del "
                                                          "fichero no es un importe"));
                if (valor > 0) ingreso = importe;
            }
        }
        ParesPeticion p = {{QStringLiteral("HID"), hid},
                           {QStringLiteral("TIA"), es303 ? tramo(337, 337) : tramo(13, 13)},
                           {QStringLiteral("NDC"), es303 ? tramo(338, 346) : tramo(14, 22)},
                           {QStringLiteral("NRC"), {}},
                           {QStringLiteral("ING"), ingreso},
                           {QStringLiteral("NRR"), {}},
                           {QStringLiteral("ICO"), {}}};
        for (int i = 1; i <= 7; ++i) {
            p.append({QStringLiteral("NR") + QString::number(i), {}});
            p.append({QStringLiteral("IN") + QString::number(i), {}});
        }
        p.append({{QStringLiteral("CMN"), {}},
                  {QStringLiteral("LOT"), QStringLiteral("0")},
                  {QStringLiteral("IDI"), idioma},
                  {QStringLiteral("LEV"), nivel},
                  {QStringLiteral("F01"), fichero},
                  {QStringLiteral("PUN"), QStringLiteral("00000000")},
                  {QStringLiteral("TXT"), {}},
                  {QStringLiteral("FIR"), {}},
                  {QStringLiteral("FIN"), QStringLiteral("F")},
                  {QStringLiteral("EJF"), ejercicio},
                  {QStringLiteral("MOD"), modelo},
                  {QStringLiteral("PRG"), programa}});
        return p;
    }
    case ValidacionAEAT::Servicio:
    case ValidacionAEAT::Lotes:
        return {{QStringLiteral("HID"), QStringLiteral("INV6") + modelo + u'A'},
                {QStringLiteral("IDI"), idioma},
                {QStringLiteral("LEV"), nivel},
                {QStringLiteral("FIC"), texto},
                {QStringLiteral("RUT"), {}},
                {QStringLiteral("PRG"), validacion == ValidacionAEAT::Lotes
                                            ? QStringLiteral("AGULCGW1")
                                            : QString()},
                {QStringLiteral("FIN"), {}},
                {QStringLiteral("EJF"), ejercicio},
                {QStringLiteral("MOD"), modelo}};
    case ValidacionAEAT::Modelo390:
        return {{QStringLiteral("HID"), QStringLiteral("INF6") + modelo + u'A'},
                {QStringLiteral("IDI"), idioma},
                {QStringLiteral("LEV"), nivel},
                {QStringLiteral("F01"), texto},
                {QStringLiteral("ANA"), ana},
                {QStringLiteral("FIN"), {}},
                {QStringLiteral("MOD"), modelo},
                {QStringLiteral("PRG"), QStringLiteral("JIVEZAC1")},
                {QStringLiteral("EJF"), ejercicio}};
    case ValidacionAEAT::Informativa:
        return {{QStringLiteral("HID"), QStringLiteral("INB6") + modelo + u'A'},
                {QStringLiteral("MOD"), modelo},
                {QStringLiteral("EJF"), ejercicio},
                {QStringLiteral("IDI"), idioma},
                {QStringLiteral("LEV"), nivel},
                {QStringLiteral("F01"), texto},
                {QStringLiteral("CMN"), {}},
                {QStringLiteral("PRG"), QStringLiteral("XGFCBHS2")},
                {QStringLiteral("FIN"), {}}};
    }
    return {};
}

QString TextoParaValidacion(const QByteArray& fichero) {
    QString texto = DecodificarCp1252(fichero);
    texto.remove(QStringLiteral("\r\n"));
    return texto;
}

QByteArray CuerpoPeticion(const ParesPeticion& pares) {
    QString cuerpo;
    for (const auto& [clave, valor] : pares) {
        if (!cuerpo.isEmpty()) cuerpo += u'&';
        cuerpo += clave + u'=' + CodificarUrl(valor);
    }
    return cuerpo.toLatin1();
}

QString ClaveServidorAEAT(ServidorAEAT servidor) {
    switch (servidor) {
    case ServidorAEAT::Presentacion:
        return QStringLiteral("ServidorPresentacionAEAT");
    case ServidorAEAT::Formularios:
        return QStringLiteral("ServidorFormulariosAEAT");
    case ServidorAEAT::Validacion:
        return QStringLiteral("ServidorValidacionAEAT");
    }
    return {};
}

ServidoresAEAT LeerServidoresAEAT() {
    const QString general = QStringLiteral("General");
    const QStringList claves = ClavesIni(kFicheroIniFamilia, general);
    // A key that is there, empty or not, is the installation's word; without it, the agency's.
    const auto servidor = [&](ServidorAEAT s) {
        const QString clave = ClaveServidorAEAT(s);
        return claves.contains(clave, Qt::CaseInsensitive) ? LeerIni(kFicheroIniFamilia, general, clave)
                                                           : kServidorAEATPorDefecto;
    };
    return {servidor(ServidorAEAT::Presentacion), servidor(ServidorAEAT::Formularios),
            servidor(ServidorAEAT::Validacion)};
}

DireccionAEAT DireccionEnServidor(const ServidoresAEAT& servidores, ServidorAEAT servidor,
                                  const QString& ruta, const QString& consulta) {
    QString host = servidor == ServidorAEAT::Presentacion  ? servidores.presentacion
                   : servidor == ServidorAEAT::Formularios ? servidores.formularios
                                                           : servidores.validacion;
    host = host.trimmed();
    if (host.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) host = host.mid(8);
    while (host.endsWith(u'/')) host.chop(1);
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host, QUrl::StrictMode);
    url.setPath(ruta);
    if (!consulta.isEmpty()) url.setQuery(consulta, QUrl::StrictMode);
    if (host.isEmpty() || host.contains(u'/') || host.contains(u':') || !url.isValid())
        return {QUrl(),
                QStringLiteral("No está configurada la dirección de la AEAT (clave ") +
                    ClaveServidorAEAT(servidor) + QStringLiteral(" de VUB.INI).")};
    return {url, {}};
}

QByteArray PaginaPeticion(const QString& modelo, const QString& fichero, const QUrl& destino,
                          const ParesPeticion& pares) {
    // Quotes escaped too: every text goes inside an attribute or an element.
    const auto escapar = [](const QString& t) {
        return t.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
    };
    const QString accion = escapar(QString::fromLatin1(destino.toEncoded()));
    QString html;
    html.reserve(pares.size() * 40 + 1024);
    html += QStringLiteral(
                "<!DOCTYPE html>\r\n<html lang=\"es\"><head>"
                "<meta charset=\"windows-1252\">"
                "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'\">"
                "<title>Modelo ") +
            escapar(modelo) + QStringLiteral("</title></head><body>\r\n<h1>Modelo ") +
            escapar(modelo) + QStringLiteral("</h1>\r\n<p>Fichero: ") + escapar(fichero) +
            QStringLiteral("</p>\r\n<p>Destino: ") + accion +
            QStringLiteral("</p>\r\n<form method=\"post\" action=\"") + accion +
            QStringLiteral("\" accept-charset=\"windows-1252\" "
                           "enctype=\"application/x-www-form-urlencoded\">\r\n");
    for (const auto& [clave, valor] : pares)
        html += QStringLiteral("<input type=\"hidden\" name=\"") + escapar(clave) +
                QStringLiteral("\" value=\"") + escapar(valor) + QStringLiteral("\">\r\n");
    html += QStringLiteral("<button type=\"submit\">Enviar a la AEAT</button>\r\n</form></body>"
                           "</html>\r\n");
    return CodificarCp1252(html);
}
