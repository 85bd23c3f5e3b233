#include "maintenance/ayuda_campos.h"

#include "core/globales.h"
#include "core/ventana_mantenimiento.h"
#include "platform/ini/ini.h"

QString LeerTextoAyuda(const QString& ventana, const QString& clave) {
    if (FicheroIniApl.isEmpty())
        return QString();
    return LeerIni(FicheroIniApl, ventana, clave).replace(u'|', u'\n');
}

QString TextoAyuda(VentanaMantenimiento& ventana, const QString& clave) {
    const QString texto = LeerTextoAyuda(ventana.nombre(), clave);
    if (QWidget* marcador = ventana.ImInfo())
        marcador->setVisible(!texto.isEmpty());
    return texto.isEmpty() ? QString() : QString(7, u' ') + texto;
}
