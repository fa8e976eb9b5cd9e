#pragma once
// Byte-order and address helpers of the network code.

bool CheckLocalMachineIsBigEndian();
unsigned short sdk_htons(unsigned short v);
unsigned short sdk_ntohs(unsigned short v);
unsigned long sdk_htonl(unsigned long v);
unsigned long sdk_ntohl(unsigned long v);
// Dotted IPv4 text to an address in network order (the first part in the lowest byte);
// each part is read with atoi and parts after the fourth are ignored.
unsigned long sdk_inet_addr(char* text);
// Resolves name with the system resolver: 1 and the first IPv4 address (network order) in
// addr; 0 for a null name or a failed lookup, addr left alone.
int sdk_dns(const char* name, unsigned long& addr);
// Resolves name through the host application's resolver (one call at a time); when that
// gives no address, through sdk_dns. 1 when addr is then non-zero, else sdk_dns's result.
int sdk_tovik_dns(const char* name, unsigned long& addr);
