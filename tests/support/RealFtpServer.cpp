/*
 * Maps a user to an account, its home folder on disk and its logon settings; HomeOf and Logon both
 * go through Find, so they agree on which account a name means.
 */
#include "support/RealFtpServer.h"


namespace fendrel::test {

const RealFtpServer::Account* RealFtpServer::Find(const std::string& user) const {
    if (accounts_.empty()) return nullptr;
    // An empty name picks the first account, so Logon() and HomeOf("") serve a single-account
    // server.
    if (user.empty()) return &accounts_.front();
    for (const Account& account : accounts_)
        if (account.user == user) return &account;
    return nullptr;
}

std::string RealFtpServer::HomeOf(const std::string& user) const {
    const Account* account = Find(user);
    if (account == nullptr || account->home.empty()) return root_;
    return root_ + "/" + account->home;
}

nsFTP::LogonSettings RealFtpServer::Logon(const std::string& user) const {
    nsFTP::LogonSettings settings;
    settings.host = "127.0.0.1";
    settings.port = port_;
    if (const Account* account = Find(user)) {
        settings.user = account->user;
        settings.password = account->password;
    }
    settings.serverCharset = nsFTP::ServerCharset::Gbk;
    return settings;
}

}  // namespace fendrel::test
