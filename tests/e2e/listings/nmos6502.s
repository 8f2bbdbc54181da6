; Every documented NMOS 6502 opcode once, each addressing mode of it.
; Absolute operands below $0100 are written a: so they stay absolute.
start:
        adc #$12
        adc $12
        adc $12,x
        adc a:$0034
        adc $1234,x
        adc $1234,y
        adc ($12,x)
        adc ($12),y
        and #$80
        and $FF
        and $00,x
        and $FFFF
        and $8000,x
        and $0100,y
        and ($FF,x)
        and ($00),y
        asl a
        asl $12
        asl $12,x
        asl $1234
        asl $1234,x
        bcc start
        bcs *+2
        beq *
        bmi *+$81
        bne *-$7E
        bpl start
        bvc *+4
        bvs *+6
        bit $12
        bit $1234
        brk
        clc
        cld
        cli
        clv
        cmp #$12
        cmp $12
        cmp $12,x
        cmp $1234
        cmp a:$0012,x
        cmp a:$00FF,y
        cmp ($12,x)
        cmp ($12),y
        cpx #$12
        cpx $12
        cpx $1234
        cpy #$12
        cpy $12
        cpy $1234
        dec $12
        dec $12,x
        dec $1234
        dec $1234,x
        dex
        dey
        eor #$12
        eor $12
        eor $12,x
        eor $1234
        eor $1234,x
        eor $1234,y
        eor ($12,x)
        eor ($12),y
        inc $12
        inc $12,x
        inc $1234
        inc $1234,x
        inx
        iny
        jmp $1234
        jmp ($1234)
        jmp ($00FF)
        jsr $FFFF
        lda #$12
        lda $12
        lda $12,x
        lda $1234
        lda $1234,x
        lda $1234,y
        lda ($12,x)
        lda ($12),y
        ldx #$12
        ldx $12
        ldx $12,y
        ldx $1234
        ldx $1234,y
        ldy #$12
        ldy $12
        ldy $12,x
        ldy $1234
        ldy $1234,x
        lsr a
        lsr $12
        lsr $12,x
        lsr $1234
        lsr $1234,x
        nop
        ora #$12
        ora $12
        ora $12,x
        ora $1234
        ora $1234,x
        ora $1234,y
        ora ($12,x)
        ora ($12),y
        pha
        php
        pla
        plp
        rol a
        rol $12
        rol $12,x
        rol $1234
        rol $1234,x
        ror a
        ror $12
        ror $12,x
        ror $1234
        ror $1234,x
        rti
        rts
        sbc #$12
        sbc $12
        sbc $12,x
        sbc $1234
        sbc $1234,x
        sbc $1234,y
        sbc ($12,x)
        sbc ($12),y
        sec
        sed
        sei
        sta $12
        sta $12,x
        sta $1234
        sta $1234,x
        sta $1234,y
        sta ($12,x)
        sta ($12),y
        stx $12
        stx $12,y
        stx $1234
        sty $12
        sty $12,x
        sty $1234
        tax
        tay
        tsx
        txa
        txs
        tya
