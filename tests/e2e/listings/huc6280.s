; What the HuC6280 adds to the 6502 set: the 65C02 instructions and its own.
; Branch targets are labels: inside a bbr or bbs, * already counts the zero
; page byte.
        tsb $12
        tsb $1234
        trb $12
        trb $1234
        ora ($12)
        and ($12)
        eor ($12)
        adc ($12)
        sta ($12)
        lda ($12)
        cmp ($12)
        sbc ($12)
        inc a
        dec a
        bit $12,x
        bit $1234,x
        bit #$12
        phx
        phy
        plx
        ply
        stz $12
        stz $12,x
        stz a:$0012
        stz $1234,x
        jmp ($1234,x)
        bra *-$7E
        rmb0 $12
        rmb1 $12
        rmb2 $12
        rmb3 $12
        rmb4 $12
        rmb5 $12
        rmb6 $12
        rmb7 $FF
        smb0 $12
        smb1 $12
        smb2 $12
        smb3 $12
        smb4 $12
        smb5 $12
        smb6 $12
        smb7 $00
bit_branches:
        bbr0 $12,bit_branches
        bbr1 $12,after_bit_branches
        bbr2 $12,bit_branches
        bbr3 $12,bit_branches
        bbr4 $12,bit_branches
        bbr5 $12,bit_branches
        bbr6 $12,bit_branches
        bbr7 $FF,bit_branches
        bbs0 $12,bit_branches
        bbs1 $12,bit_branches
        bbs2 $12,bit_branches
        bbs3 $12,bit_branches
        bbs4 $12,bit_branches
        bbs5 $12,bit_branches
        bbs6 $12,bit_branches
        bbs7 $00,after_bit_branches
after_bit_branches:
        sxy
        sax
        say
        cla
        clx
        cly
        st0 #$12
        st1 #$34
        st2 #$FF
        tam #$01
        tma #$80
        bsr *+$40
        csl
        csh
        set
        tst #$12,$34
        tst #$12,$34,x
        tst #$FF,$1234
        tst #$00,$FFFF,x
        tii $1234,$5678,$9ABC
        tdd $0000,$FFFF,$0001
        tin $2000,$0002,$0100
        tia $E000,$0000,$1000
        tai $3000,$2002,$8000
