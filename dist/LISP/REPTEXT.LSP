;;; REPTEXT.LSP -- replaces text in the objects of the current drawing.
;;; Shipped with Kestrune; the search and replace wizard writes the lines that call it.
;;;
;;; Command REPTEXT reads its answers from the command line, in this order:
;;;   1. the text to search for (blanks kept, case counts)
;;;   2. the replacement text
;;;   3. Y or N: TEXT, MTEXT and attribute definitions
;;;   4. Y or N: dimension text
;;;   5. Y or N: the contents of block definitions;
;;;      after Y, a second Y or N: the attribute values of inserted blocks
;;;   6. an object selection (the script answers ALL and an empty line)
;;; Every answer is read before anything is checked, so a script stays in step with
;;; the questions even when an answer is unusable. The selection only keeps the script in
;;; step: an ALL answer takes the current space alone, without frozen or locked layers, so
;;; the objects are taken from model space and every layout, on every layer. A locked layer
;;; is unlocked for the change and locked again; an object counts as changed only when the
;;; drawing took the change. MTEXT and dimension text is searched as it reads: formatting
;;; codes (\P, \fArial;, braces) are neither matched nor changed, a match may run across
;;; them and across the 250-character pieces the drawing keeps long text in. The drawn
;;; copies of dimensions (anonymous *D blocks) are left alone unless dimensions were
;;; chosen; those of tables (*T blocks) always, since the table redraws them.

;; STR with every occurrence of OLD replaced by NEW, left to right; the inserted text
;; is not searched again.
(defun kes_rt_subst (str old new / oldlen i out)
  (setq oldlen (strlen old)
        i      1
        out    "")
  (if (= oldlen 0)
    str
    (progn
      (while (<= (+ i oldlen -1) (strlen str))
        (if (= (substr str i oldlen) old)
          (setq out (strcat out new)
                i   (+ i oldlen))
          (setq out (strcat out (substr str i 1))
                i   (1+ i))
        )
      )
      (strcat out (substr str i))
    )
  )
)

;; The visible characters of the MTEXT string STR: a list whose head is the text as it
;; reads and whose rest holds, per character, its start and end (excluded) in STR. A
;; paragraph or column break reads as a line end, which no search text holds.
(defun kes_rt_mtext_chars (str / n i c nx j plain spans)
  (setq n     (strlen str)
        i     1
        plain "")
  (while (<= i n)
    (setq c (substr str i 1))
    (cond
      ((= c "\\")
       (setq nx (substr str (1+ i) 1))
       (cond
         ((member nx '("\\" "{" "}"))
          (setq plain (strcat plain nx)
                spans (cons (list i (+ i 2)) spans)
                i     (+ i 2)))
         ((= nx "~")
          (setq plain (strcat plain " ")
                spans (cons (list i (+ i 2)) spans)
                i     (+ i 2)))
         ((member (strcase nx) '("P" "N" "X"))
          (setq plain (strcat plain "\n")
                spans (cons (list i (+ i 2)) spans)
                i     (+ i 2)))
         ((member nx '("L" "l" "O" "o" "K" "k"))
          (setq i (+ i 2)))
         ((member nx '("f" "F" "H" "W" "Q" "T" "A" "C" "c" "p" "S"))
          ;; runs to its semicolon
          (setq j (+ i 2))
          (while (and (<= j n) (/= (substr str j 1) ";"))
            (setq j (1+ j)))
          (setq i (1+ j)))
         ((= (strcase nx) "U")
          ;; \U+XXXX: one character that no typed search text holds in this form
          (setq plain (strcat plain "\n")
                spans (cons (list i (+ i 7)) spans)
                i     (+ i 7)))
         (T
          (setq plain (strcat plain "\n")
                spans (cons (list i (+ i 2)) spans)
                i     (+ i 2)))
       )
      )
      ((member c '("{" "}"))
       (setq i (1+ i)))
      (T
       (setq plain (strcat plain c)
             spans (cons (list i (1+ i)) spans)
             i     (1+ i)))
    )
  )
  (cons plain (reverse spans))
)

;; NEW as MTEXT reads it back: backslashes and braces escaped.
(defun kes_rt_mtext_literal (new / i c out)
  (setq i   1
        out "")
  (while (<= i (strlen new))
    (setq c   (substr new i 1)
          out (strcat out (if (member c '("\\" "{" "}")) "\\" "") c)
          i   (1+ i))
  )
  out
)

;; The MTEXT string STR with every occurrence of OLD in its visible text replaced by NEW.
;; The replacement takes the place of the first matched character; the codes between the
;; matched characters stay, so braces keep their pairs.
(defun kes_rt_mtext (str old new / chars plain spans oldlen lit i j from out)
  (setq chars  (kes_rt_mtext_chars str)
        plain  (car chars)
        spans  (cdr chars)
        oldlen (strlen old)
        lit    (kes_rt_mtext_literal new)
        i      1
        from   1
        out    "")
  (if (= oldlen 0)
    str
    (progn
      (while (<= (+ i oldlen -1) (strlen plain))
        (if (= (substr plain i oldlen) old)
          (progn
            (setq out (strcat out (substr str from (- (car (nth (1- i) spans)) from)) lit)
                  j   (1+ i))
            (while (< j (+ i oldlen))
              (setq out (strcat out
                                (substr str
                                        (cadr (nth (- j 2) spans))
                                        (- (car (nth (1- j) spans)) (cadr (nth (- j 2) spans))))))
              (setq j (1+ j)))
            (setq from (cadr (nth (+ i oldlen -2) spans))
                  i    (+ i oldlen)))
          (setq i (1+ i))
        )
      )
      (strcat out (substr str from))
    )
  )
)

;; The whole text of an MTEXT entity list: its 250-character pieces (group 3) then the rest (1).
(defun kes_rt_mtext_string (ed / s)
  (setq s "")
  (foreach p ed
    (if (= (car p) 3)
      (setq s (strcat s (cdr p)))
    )
  )
  (strcat s (cdr (assoc 1 ed)))
)

;; ED with its text groups replaced by STR cut into 250-character pieces as the drawing keeps them.
(defun kes_rt_mtext_with (ed str / pieces out done)
  (while (> (strlen str) 250)
    (setq pieces (cons (cons 3 (substr str 1 250)) pieces)
          str    (substr str 251))
  )
  (setq pieces (cons (cons 1 str) pieces))
  (foreach p ed
    (cond
      ((not (member (car p) '(1 3))) (setq out (cons p out)))
      ((not done) (setq out (append pieces out) done T))
    )
  )
  (reverse out)
)

;; Locks (ON true) or unlocks the layer whose table record is REC; T when the drawing took it.
(defun kes_rt_lock (rec on / ed flags)
  (setq ed    (entget rec)
        flags (cdr (assoc 70 ed)))
  (if (entmod (subst (cons 70 (if on (logior flags 4) (logand flags (~ 4)))) (assoc 70 ed) ed))
    T
  )
)

;; entmod of ELIST with the locked ones of the LAYERS unlocked for it and locked again
;; afterwards; entmod's answer, nil when the object was not changed.
(defun kes_rt_entmod (elist layers / rec unlocked done)
  (foreach name layers
    (if (and name
             (setq rec (tblobjname "LAYER" name))
             (= 4 (logand 4 (cdr (assoc 70 (entget rec)))))
             (kes_rt_lock rec nil))
      (setq unlocked (cons rec unlocked))
    )
  )
  (setq done (entmod elist))
  (foreach rec unlocked
    (kes_rt_lock rec T)
  )
  done
)

;; Replaces in the text of entity ENAME of type ETYPE, whose owner sits on layer OWNER (nil
;; for none). Returns 0 when nothing matched, 1 when changed, -1 when the drawing refused.
(defun kes_rt_entity (ename etype owner old new / ed text newtext)
  (setq ed (entget ename))
  (setq text (if (= etype "MTEXT") (kes_rt_mtext_string ed) (cdr (assoc 1 ed))))
  (setq newtext (if (member etype '("MTEXT" "DIMENSION"))
                  (kes_rt_mtext text old new)
                  (kes_rt_subst text old new)))
  (cond
    ((= newtext text) 0)
    ((kes_rt_entmod (if (= etype "MTEXT")
                      (kes_rt_mtext_with ed newtext)
                      (subst (cons 1 newtext) (assoc 1 ed) ed))
                    (list (cdr (assoc 8 ed)) owner))
     1)
    (T -1)
  )
)

;; Whether an entity of type ETYPE is searched.
(defun kes_rt_wanted (etype dotext dodims)
  (cond
    ((member etype '("TEXT" "ATTDEF" "MTEXT")) dotext)
    ((= etype "DIMENSION") dodims)
  )
)

;; Adds the result R of kes_rt_entity to the counts COUNTS (changed refused).
(defun kes_rt_count (counts r)
  (cond
    ((= r 1) (list (1+ (car counts)) (cadr counts)))
    ((= r -1) (list (car counts) (1+ (cadr counts))))
    (T counts)
  )
)

;; Attribute values of the block reference ENAME, counted into COUNTS.
(defun kes_rt_attribs (ename old new counts / layer sub ed before)
  (setq before (car counts))
  (if (= (cdr (assoc 66 (setq ed (entget ename)))) 1)
    (progn
      (setq layer (cdr (assoc 8 ed))
            sub   (entnext ename))
      (while (and sub (/= (cdr (assoc 0 (setq ed (entget sub)))) "SEQEND"))
        (if (= (cdr (assoc 0 ed)) "ATTRIB")
          (setq counts (kes_rt_count counts (kes_rt_entity sub "ATTRIB" layer old new)))
        )
        (setq sub (entnext sub))
      )
      (if (> (car counts) before)
        (entupd ename)
      )
    )
  )
  counts
)

;; Whether the contents of the block table record BLK are searched: no external references
;; or their parts, no layouts, no table drawings, dimension drawings only with DODIMS.
(defun kes_rt_block_wanted (blk dodims / name)
  (setq name (strcase (cdr (assoc 2 blk))))
  (and (= 0 (logand 52 (cdr (assoc 70 blk))))
       (not (wcmatch name "`*MODEL_SPACE,`*PAPER_SPACE*,`*T*"))
       (or dodims (not (wcmatch name "`*D*"))))
)

;; Text, multiline text and attribute definitions inside the block definitions, and
;; dimensions when asked for, counted into COUNTS.
(defun kes_rt_blocks (old new dodims counts / blk sub etype)
  (setq blk (tblnext "BLOCK" T))
  (while blk
    (if (kes_rt_block_wanted blk dodims)
      (progn
        (setq sub (cdr (assoc -2 blk)))
        (while sub
          (setq etype (cdr (assoc 0 (entget sub))))
          (if (kes_rt_wanted etype T dodims)
            (setq counts (kes_rt_count counts (kes_rt_entity sub etype nil old new)))
          )
          (setq sub (entnext sub))
        )
      )
    )
    (setq blk (tblnext "BLOCK"))
  )
  counts
)

(defun C:REPTEXT (/ *error* old new dotext dodims doblocks doattribs ss i ename etype counts)
  (defun *error* (msg)
    (if (not (member msg '("Function cancelled" "quit / exit abort")))
      (princ (strcat "\nREPTEXT: " msg))
    )
    (princ)
  )
  (setq old (getstring T "\nText to search for: "))
  (setq new (getstring T "\nReplace with: "))
  (initget "Y N")
  (setq dotext (/= (getkword "\nProcess regular TEXT entities? [Y/N] <Y>: ") "N"))
  (initget "Y N")
  (setq dodims (= (getkword "\nProcess DIMENSION text? [Y/N] <N>: ") "Y"))
  (initget "Y N")
  (setq doblocks (= (getkword "\nProcess text inside BLOCKS? [Y/N] <N>: ") "Y"))
  (if doblocks
    (progn
      (initget "Y N")
      (setq doattribs (/= (getkword "\nAlso attribute values of inserted blocks? [Y/N] <Y>: ") "N"))
    )
  )
  (setq ss (ssget))
  (setq counts '(0 0))
  (cond
    ((= old "")
     (princ "\nREPTEXT: nothing to search for; the drawing is unchanged.")
    )
    (T
     (setq ss (ssget "_X" '((0 . "TEXT,MTEXT,ATTDEF,DIMENSION,INSERT"))))
     (if ss
       (progn
         (setq i 0)
         (while (< i (sslength ss))
           (setq ename (ssname ss i)
                 etype (cdr (assoc 0 (entget ename))))
           (if (kes_rt_wanted etype dotext dodims)
             (setq counts (kes_rt_count counts (kes_rt_entity ename etype nil old new)))
           )
           (if (and doattribs (= etype "INSERT"))
             (setq counts (kes_rt_attribs ename old new counts))
           )
           (setq i (1+ i))
         )
       )
     )
     (if doblocks
       (setq counts (kes_rt_blocks old new dodims counts))
     )
     (princ (strcat "\nREPTEXT: " (itoa (car counts)) " object(s) changed"
                    (if (> (cadr counts) 0) (strcat ", " (itoa (cadr counts)) " could not be changed") "")
                    "."))
    )
  )
  (princ)
)

(princ)
