#include "platform/sistema/unidades.h"

#include <gtest/gtest.h>

namespace {

// A workstation with a USB stick, a DVD, scratch space in RAM, network shares and a data disk
// hidden by a RAM disk mounted over it.
const char16_t kMontajes[] = u"proc /proc proc rw,nosuid 0 0\n"
                             u"/dev/sda2 / ext4 rw,relatime 0 0\n"
                             u"/dev/sda3 /home ext4 rw,relatime 0 0\n"
                             u"/dev/sdb1 /media/ana/USB\\040DISK vfat rw,nosuid 0 0\n"
                             u"/dev/sr0 /media/ana/CDROM iso9660 ro 0 0\n"
                             u"tmpfs /tmp tmpfs rw 0 0\n"
                             u"servidor:/export /mnt/nfs nfs4 rw 0 0\n"
                             u"//servidor/datos /mnt/smb cifs rw 0 0\n"
                             u"ana@casa:/ /home/ana/remoto fuse.sshfs rw 0 0\n"
                             u"/dev/sdc1 /mnt/datos ext4 rw 0 0\n"
                             u"tmpfs /mnt/datos tmpfs rw 0 0\n";

} // namespace

TEST(Unidades, TipoSegunLaTablaDeMontajes) {
    struct Caso {
        const char16_t* ruta;
        int tipo;
    };
    const Caso casos[] = {
        {u"/home/ana/contabilidad/", Unidades::Fija},
        {u"/media/ana/USB DISK/copias", Unidades::Extraible}, // escaped blank in the mount point
        {u"/media/ana/USB DISKETTE", Unidades::Fija},         // a longer name is not inside it
        {u"/media/ana/CDROM/datos", Unidades::Otra},
        {u"/tmp/vub", Unidades::Otra},
        {u"/mnt/nfs", Unidades::Red}, // the mount point itself
        {u"/mnt/smb/2016/", Unidades::Red},
        {u"/home/ana/remoto/datos", Unidades::Red}, // nested inside a fixed mount
        {u"/mnt/datos/x", Unidades::Otra},          // the later mount hides the disk
        {u"/mnt/nfs/../smbx", Unidades::Fija},      // cleaned: /mnt/smbx lies on /
        {u"/proc/1", Unidades::Otra},
        {u"datos/relativos", Unidades::Otra},
        {u"", Unidades::Otra},
    };
    QStringList consultados;
    const auto extraible = [&](const Unidades::Montaje& m) {
        consultados << m.dispositivo;
        return m.dispositivo == u"/dev/sdb1";
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.ruta).toStdString());
        EXPECT_EQ(Unidades::TipoSegunMontajes(kMontajes, QString::fromUtf16(c.ruta), extraible),
                  c.tipo);
    }
    // Only block devices are asked about: network and RAM mounts never are.
    EXPECT_FALSE(consultados.contains(QStringLiteral("tmpfs")));
    EXPECT_FALSE(consultados.contains(QStringLiteral("servidor:/export")));
}

TEST(Unidades, SinMontajeQueLaContenga) {
    const auto nunca = [](const Unidades::Montaje&) { return false; };
    EXPECT_EQ(Unidades::TipoSegunMontajes(u"/dev/sda3 /home ext4 rw 0 0\n", u"/srv", nunca),
              Unidades::Otra);
    EXPECT_EQ(Unidades::TipoSegunMontajes(u"basura\n\n", u"/", nunca), Unidades::Otra);
}

// On this machine: a path that does not exist is no drive; the kernel's own file systems are not
// data drives.
TEST(Unidades, EnEstaMaquina) {
    EXPECT_EQ(Unidades::TipoUnidad(QStringLiteral("/no/existe/en/ninguna/parte")), Unidades::Otra);
    EXPECT_EQ(Unidades::TipoUnidad(QStringLiteral("/proc/self")), Unidades::Otra);
    EXPECT_EQ(Unidades::TipoUnidad(QString()), Unidades::Otra);
}
